#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The advice to double-check the friend's address is shown once per program run.
extern bool bekraftat;

// The rules of the tell-a-friend window, apart from the window.
namespace tipsregler {

// The initial text of the friend's address.
inline const QString kPlatshallare = QStringLiteral("namn@adress");
inline constexpr int kMaxHalsning = 200;

// Whether a typed character with this 8-bit code (Windows-1252) is let through.
bool tillatenKod(int kod);
// The same for a character; one that the code page lacks is refused.
bool tillatetTecken(QChar c);
// The address check of "Skicka": not the placeholder, an at sign, no comma, a full stop.
bool giltigAdress(const QString& adress);
// The greeting as it is sent: each line followed by a carriage return and a line feed.
QString halsning(const QString& text);
// webbplats + "/tips/post.asp" with ver=1, a (name), b (address), c (greeting) in that order. The
// values are percent-encoded (UTF-8): pasted text, which the typing filter never sees, could
// otherwise add or change keys of the query.
QUrl maladress(const QString& namn, const QString& adress, const QString& text);

} // namespace tipsregler

class TTipsa : public QDialog {
public:
    explicit TTipsa(QWidget* parent = nullptr);

    void FormCreate();
    void Edit3Enter();
    void Memo1Enter();
    // False when the typed character is to be discarded.
    bool Edit1KeyPress(QKeyEvent* e);
    // True when the key was Escape (the cancel question has been asked).
    bool Button2KeyDown(QKeyEvent* e);
    void Button1Click();
    void Button2Click();

    QFrame* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QLabel* Panel7 = nullptr;

    bool rensatadress = false;
    bool rensattext = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void begransaHalsning();
};
