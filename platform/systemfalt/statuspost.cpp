/*
 * Keeps the state of a tray item and publishes it on D-Bus as org.kde.StatusNotifierItem. nyttLage
 * derives the next Postlage from the one before it and what the program shows; Statuspost::satt
 * compares it with the stored state through postsignaler, stores it and emits a signal for what
 * differs. PostAdapter relays those signals to the bus, answers property reads from the stored
 * state, and passes the host's calls back as signals of Statuspost.
 */
#include "platform/systemfalt/statuspost.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QtEndian>

namespace systemfalt {

// qToBigEndian makes the bytes A R G B on any machine: the pixel 0xFF006464 goes out as FF 00 64
// 64. A null picture gives a fully transparent square.
Ikonbild ikonbild(const QImage& bild, int storlek) {
    // The loop below reads each pixel as a 32-bit 0xAARRGGBB with unmultiplied alpha, so other
    // formats must be converted first.
    QImage b = bild.convertToFormat(QImage::Format_ARGB32);
    if (b.size() != QSize(storlek, storlek)) {
        // Hosts draw a square: a picture of another shape sits in its middle, transparent around.
        const QImage skalad = b.scaled(storlek, storlek, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        b = QImage(storlek, storlek, QImage::Format_ARGB32);
        b.fill(Qt::transparent);
        QPainter p(&b);
        // A 48 × 24 picture at storlek 22 is scaled to 22 × 11 and drawn at (0, 5).
        p.drawImage((storlek - skalad.width()) / 2, (storlek - skalad.height()) / 2, skalad);
    }
    // Left uninitialized because the loop writes every byte: 16 × 16 pixels take 1024.
    Ikonbild ut{b.width(), b.height(), QByteArray(qsizetype(b.width()) * b.height() * 4, Qt::Uninitialized)};
    auto* mal = reinterpret_cast<uchar*>(ut.data.data());
    for (int y = 0; y < b.height(); ++y) {
        const auto* rad = reinterpret_cast<const quint32*>(b.constScanLine(y));
        for (int x = 0; x < b.width(); ++x, mal += 4)
            qToBigEndian(rad[x], mal);
    }
    return ut;
}

Ikonbilder ikonbilder(const QIcon& ikon) {
    Ikonbilder ut;
    if (ikon.isNull())
        return ut;
    for (int s : kIkonstorlekar) {
        // The ratio 1.0 makes s a count of real pixels whatever the screen's scale. The icon may
        // return a smaller pixmap, which ikonbild then enlarges.
        const QImage b = ikon.pixmap(QSize(s, s), 1.0).toImage();
        if (!b.isNull())
            ut.append(ikonbild(b, s));
    }
    return ut;
}

// Starts from a copy of fore, so what is not set here, such as titel, carries over.
Postlage nyttLage(const Postlage& fore, const Ikonvisning& v) {
    Postlage l = fore;
    if (!v.blinkar || !v.ikonenArUppmarksamhet)
        l.ikon = v.ikon;
    // An empty list means no new attention picture: the earlier one stays.
    if (!v.uppmarksamhet.isEmpty())
        l.uppmarksamhet = v.uppmarksamhet;
    l.status = v.blinkar ? QStringLiteral("NeedsAttention") : QStringLiteral("Active");
    // The name alone is the title already.
    const bool baraNamnet = v.tips == QLatin1String("Rastino");
    l.tips = {QString(), {}, QStringLiteral("Rastino"), baraNamnet ? QString() : v.tips};
    // The description keeps the whole text even when the tooltip's body is left empty.
    l.beskrivning = v.tips;
    l.uppmarksamhetsbeskrivning = QStringLiteral("Rastino: en övning väntar på dig");
    return l;
}

// The result is a set of Postsignal bits: a new tooltip together with a new status gives 4 | 8 =
// 12, and equal states give 0.
unsigned postsignaler(const Postlage& fore, const Postlage& efter) {
    unsigned s = 0;
    if (fore.ikon != efter.ikon)
        s |= NyIkon;
    if (fore.uppmarksamhet != efter.uppmarksamhet)
        s |= NyUppmarksamhetsikon;
    // The descriptions have no signal of their own: hosts read them again with the tooltip.
    if (fore.tips != efter.tips || fore.beskrivning != efter.beskrivning ||
        fore.uppmarksamhetsbeskrivning != efter.uppmarksamhetsbeskrivning)
        s |= NyttTips;
    if (fore.status != efter.status)
        s |= NyStatus;
    if (fore.titel != efter.titel)
        s |= NyTitel;
    return s;
}

} // namespace systemfalt

namespace {

// Holds no state of its own: each read fetches the current value through p_.
class PostAdapter : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ tom)
    Q_PROPERTY(QString IconName READ tom)
    Q_PROPERTY(Ikonbilder IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ tom)
    Q_PROPERTY(Ikonbilder OverlayIconPixmap READ inga)
    Q_PROPERTY(QString AttentionIconName READ tom)
    Q_PROPERTY(Ikonbilder AttentionIconPixmap READ attentionIconPixmap)
    Q_PROPERTY(QString AttentionMovieName READ tom)
    Q_PROPERTY(Verktygstips ToolTip READ toolTip)
    Q_PROPERTY(QString IconAccessibleDesc READ iconAccessibleDesc)
    Q_PROPERTY(QString AttentionAccessibleDesc READ attentionAccessibleDesc)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    explicit PostAdapter(Statuspost* p)
        : QDBusAbstractAdaptor(p)
        , p_(p) {
        connect(p, &Statuspost::nyIkon, this, &PostAdapter::NewIcon);
        connect(p, &Statuspost::nyUppmarksamhetsikon, this, &PostAdapter::NewAttentionIcon);
        connect(p, &Statuspost::nyttTips, this, &PostAdapter::NewToolTip);
        connect(p, &Statuspost::nyStatus, this, &PostAdapter::NewStatus);
        connect(p, &Statuspost::nyTitel, this, &PostAdapter::NewTitle);
    }
    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("rastino"); }
    QString title() const { return p_->lage().titel; }
    QString status() const { return p_->lage().status; }
    int windowId() const { return 0; }
    // Shared by the name and path properties: the pictures are sent as pixels, not looked up by
    // name in a theme.
    QString tom() const { return {}; }
    Ikonbilder inga() const { return {}; }
    Ikonbilder iconPixmap() const { return p_->lage().ikon; }
    Ikonbilder attentionIconPixmap() const { return p_->lage().uppmarksamhet; }
    Verktygstips toolTip() const { return p_->lage().tips; }
    QString iconAccessibleDesc() const { return p_->lage().beskrivning; }
    QString attentionAccessibleDesc() const { return p_->lage().uppmarksamhetsbeskrivning; }
    bool itemIsMenu() const { return true; }
    QDBusObjectPath menu() const { return p_->meny(); }

public Q_SLOTS:
    void Activate(int x, int y) { Q_EMIT p_->aktiverad(x, y); }
    void SecondaryActivate(int x, int y) { Q_EMIT p_->sekundart(x, y); }
    void ContextMenu(int x, int y) { Q_EMIT p_->kontextmeny(x, y); }
    // Accepts the host's call and does nothing with it.
    void Scroll(int delta, const QString& orientation) {
        Q_UNUSED(delta);
        Q_UNUSED(orientation);
    }

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    // Not owned: the adaptor is this object's child and is deleted with it.
    Statuspost* p_;
};

} // namespace

Statuspost::Statuspost(const QDBusObjectPath& meny, QObject* foralder)
    : QObject(foralder)
    , meny_(meny) {
    systemfalt::registreraTyper();
    // The parent owns the adaptor, and QtDBus finds it among the object's children at export, so
    // no pointer is kept.
    new PostAdapter(this);
}

bool Statuspost::exportera(QDBusConnection buss, const QString& sokvag) {
    // Only the adaptor's interface is exported, not the signals of Statuspost itself. False when
    // the registration fails, for example because the path is already taken.
    return buss.registerObject(sokvag, this, QDBusConnection::ExportAdaptors);
}

void Statuspost::satt(const systemfalt::Postlage& lage) {
    const unsigned s = systemfalt::postsignaler(lage_, lage);
    // Stored after the comparison, which needs the old state, and before the signals, since a host
    // answers them by reading the properties again.
    lage_ = lage;
    if (s & systemfalt::NyIkon)
        Q_EMIT nyIkon();
    if (s & systemfalt::NyUppmarksamhetsikon)
        Q_EMIT nyUppmarksamhetsikon();
    if (s & systemfalt::NyttTips)
        Q_EMIT nyttTips();
    if (s & systemfalt::NyStatus)
        Q_EMIT nyStatus(lage_.status);
    if (s & systemfalt::NyTitel)
        Q_EMIT nyTitel();
}

#include "statuspost.moc"
