#pragma once

#include "core/installningsregler.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimeEdit;
class Uppner;

// The settings dialog: the reminder's settings on three pages, the choice and priorities of the
// exercises on the page "Övningar". It edits Parametrar in memory and saves them at OK and Verkställ;
// whenever it closes it reloads the settings from the store, so nothing unapplied survives it.
class TConfigform : public QDialog {
public:
    explicit TConfigform(QWidget* parent = nullptr);
    ~TConfigform() override;

    // What KontrolleraOchSpara found.
    enum class Utfall { Sparat, Korrigerat, Avbrutet };

    // Handlers.
    void FormShow();
    void FormClose();
    void OKClick();
    void VerkstallClick();
    void AvbrytClick();
    // Escape asks before closing; true when the key was Escape.
    bool AvbrytKeyDown(int tangent);
    void signalClick();
    void antalpergangChange();
    // The digit filter: true when the typed character passes.
    bool ovningsintervallKeyPress(QChar tecken);
    void PageControl1Change();
    void AterstallClick();
    void help_B_MainintervallClick();
    void help_B_MikrointervallClick();
    void help_B_forvClick();
    void help_B_AntalovningarClick();
    void help_B_MikroinstallningClick();
    Utfall KontrolleraOchSpara();

    // The exercise page.
    void FyllOvningslistor();
    void FyllModellval();
    bool MinstEnVald();
    bool MinstEnPrioriterad();
    // False, after its warning, when the exercise file could not be written.
    bool SparaOvningsval();
    // Clears the preview picture and draws picture n of Previewlist into it (none: stays empty).
    void VisaForhandsbild(int n);
    void OvnClick();
    void OvnClickCheck();
    void OvnPrioClick();
    void OvnPrioClickCheck();
    void ModellvalChange();
    void ForhandsvisaClick();
    void ResetovnClick();
    void help_B_urvalClick();

    // The exercise number of row i of both lists.
    quint16 radnummer(int rad) const;
    // The page numbers of PageControl1.
    enum Sida { SidaTab1 = 0, SidaTab2 = 1, SidaTab4 = 2, SidaArbetstid = 3 };

    // Components.
    QTabWidget* PageControl1 = nullptr;
    QWidget* Tab1 = nullptr;
    QWidget* Tab2 = nullptr;
    QWidget* Tab4 = nullptr;
    QWidget* TabArbetstid = nullptr;

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* ovningsintervall = nullptr;
    Uppner* ovningUpDown = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QRadioButton* Timertyp_1 = nullptr;
    QRadioButton* Timertyp_2 = nullptr;
    QPushButton* help_B_Mainintervall = nullptr;

    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* mikrointervall = nullptr;
    Uppner* mikroupdown = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* help_B_Mikrointervall = nullptr;

    QGroupBox* GroupBox3 = nullptr;
    QLabel* Label7 = nullptr;
    QCheckBox* signal = nullptr;
    QCheckBox* varningsfonster = nullptr;
    QPushButton* help_B_forv = nullptr;

    QGroupBox* GroupBox4 = nullptr;
    QTabWidget* PageControl2 = nullptr;
    QWidget* Val = nullptr;
    QWidget* Prioritet = nullptr;
    QListWidget* Ovn = nullptr;
    QPushButton* Forhandsvisa = nullptr;
    QLabel* Label6 = nullptr;
    QListWidget* OvnPrio = nullptr;
    QLabel* l1 = nullptr;
    QLabel* l14 = nullptr;
    QPushButton* Resetovn = nullptr;
    QLabel* Label12 = nullptr;
    QComboBox* Modellval = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Previewbild = nullptr;
    QPushButton* help_B_urval = nullptr;
    QStringList Idbox;          // the exercise number of each row, as decimal text
    QList<QPixmap> Previewlist; // the preview picture of each row, 110 x 110

    QGroupBox* GroupBox5 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* antalpergang = nullptr;
    Uppner* antalpergangupdown = nullptr;
    QLabel* Label9 = nullptr;
    QPushButton* help_B_Antalovningar = nullptr;

    QGroupBox* GroupBox6 = nullptr;
    QCheckBox* Musbelastning = nullptr;
    QCheckBox* Keybelastning = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* Mikronoll = nullptr;
    Uppner* Mikronollupdown = nullptr;
    QLabel* Label11 = nullptr;
    QPushButton* help_B_Mikroinstallning = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QCheckBox* VisaSplash = nullptr;
    QCheckBox* VantaHelskarm = nullptr;
    QCheckBox* VantaSamtal = nullptr;
    QLabel* Label13 = nullptr;
    QPushButton* Aterstall = nullptr;

    // The page "Arbetstid": Monday first in the lists.
    QGroupBox* GroupBox8 = nullptr;
    QCheckBox* Arbetstid = nullptr;
    QList<QCheckBox*> Arbetsdag;
    QList<QTimeEdit*> Arbetefran;
    QList<QTimeEdit*> Arbetetill;

    QPushButton* OK = nullptr;
    QPushButton* Avbryt = nullptr;
    QPushButton* Verkstall = nullptr;

    // Every way of closing ends here, and FormClose runs.
    void done(int resultat) override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    void byggTab1();
    void byggTab2();
    void byggTab4();
    void byggArbetstid();
    void byggOvningsval(QWidget* grupp);
    void koppla();
    QLineEdit* falt(installningar::Falt f) const;
    void forstaForhandsbild();
    void fokusTillLista();
    bool SparaOvningsfilen();

    bool fyller_ = false; // the program itself is filling controls: no change handlers run
    bool visad_ = false;
    bool stangd_ = false;
};
