#pragma once

#include "core/globalaparametrar.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The rules of the first-run wizard, apart from the window.
namespace wizardregler {

// The settings the wizard does not ask about; `wizard` among them.
void grundvarden(TParametrar& p);
// Avbryt: the factory choices in place of the user's.
void standardval(TParametrar& p);

// The texts of the five pages, one entry a line.
QStringList sidtext(int sida);
QString rubrik(int sida);

} // namespace wizardregler

class TUppstartwizard : public QDialog {
public:
    // The model pictures, 0 "Nicke" and 1 "Lotta"; without them the frames stay empty.
    explicit TUppstartwizard(QList<QPixmap> modeller = {}, QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    // True when the key was Escape (Avbryt has run).
    bool Button3KeyDown(QKeyEvent* e);
    void VisaSida();
    void SattGrundvarden();

    int sida = 1;

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Panel3 = nullptr;
    QFrame* Panel4 = nullptr;
    QFrame* Panel5 = nullptr;
    // The headings and texts of the pages, Label1 and Memo1 on Panel1 and so on.
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QPlainTextEdit* Memo4 = nullptr;
    QPlainTextEdit* Memo5 = nullptr;
    // The sentences with a list standing in their gap.
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QFrame* Shape1 = nullptr;
    QFrame* Shape2 = nullptr;
    QLabel* Image5 = nullptr; // Nicke
    QLabel* Image1 = nullptr; // Lotta
    QLabel* Image2 = nullptr; // the taskbar's start button
    QLabel* Image3 = nullptr; // the notification area with the program's icon
    QLabel* Label9 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button4 = nullptr;

    QFrame* panel(int sida) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QList<QPixmap> modeller_;
    void byggSida(int sida);
    QComboBox* lucklista(QFrame* sida, const char* namn, QLabel* mening, const QString& fore, int blanka,
                         const QStringList& poster, const QString& forval);
};
