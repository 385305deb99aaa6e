/*
 * Builds the About dialog and the underlined link labels it uses. TAboutBox lays out the logo, the
 * version and firmware labels, three THoverLink labels and an OK button in a fixed-size layout. It
 * registers itself in a file-level guarded pointer, which instance() returns. THoverLink recolours
 * itself when the mouse enters and leaves, and opens its address on a left-button release. The OK
 * handler clears the pointer, accepts and schedules the dialog's deletion, and showEvent centres
 * the dialog on its screen each time it is shown.
 */
#include "shell/About.h"

#include "shell/Artwork.h"
#include "shell/Main.h"
#include "shell/WebAddresses.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tarrow {

namespace {
// QPointer turns null by itself when the dialog is destroyed, so instance() never returns a
// dangling box; btnOKClick also clears it before the deferred deletion runs.
QPointer<TAboutBox> g_about;
const QColor kLinkBlue(0x1F, 0x3F, 0xD0);
const QColor kLinkGreen(0x10, 0x8A, 0x28);
}  // namespace

THoverLink::THoverLink(const QString &text, const QUrl &url, QWidget *parent) : QLabel(text, parent), url_(url)
{
    // Plain text, so the link text is shown exactly as given and never read as rich text.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setToolTip(url.toString());
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    // The colour lives in the palette's WindowText role, which currentColour reads back.
    setColour(kLinkBlue);
}

QColor THoverLink::currentColour() const { return palette().color(QPalette::WindowText); }

void THoverLink::setColour(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void THoverLink::enterEvent(QEnterEvent *event)
{
    setColour(kLinkGreen);
    QLabel::enterEvent(event);
}

void THoverLink::leaveEvent(QEvent *event)
{
    setColour(kLinkBlue);
    QLabel::leaveEvent(event);
}

void THoverLink::mouseReleaseEvent(QMouseEvent *event)
{
    // Opens only when the left button is released inside the label, so pressing on it and dragging
    // off before releasing opens nothing; the base handler runs either way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        web::open(url_);
    QLabel::mouseReleaseEvent(event);
}

TAboutBox::TAboutBox(TfrmMain *main) : QDialog(main)
{
    // Registered before any widget is built; a second box made later replaces the first one in
    // instance().
    g_about = this;
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Quorvane Tarrow GUI"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    // Drawn at the widget's pixel ratio so the 72-pixel logo stays sharp on high-density screens.
    logo->setPixmap(logoPicture(72, devicePixelRatioF()));
    logo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblVersion = new QLabel(versionText(QStringLiteral(TARROW_VERSION)), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    // With no main window the firmware label shows its caption alone.
    lblFirmware = new QLabel(QStringLiteral("Firmware Revision:  ") + (main ? main->link().firmwareRev : QString()), this);
    lblFirmware->setObjectName(QStringLiteral("lblFirmware"));

    auto *head = new QVBoxLayout;
    head->setSpacing(4);
    head->addSpacing(10);
    head->addWidget(lblVersion);
    head->addWidget(lblFirmware);
    head->addStretch(1);

    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(logo, 0, Qt::AlignTop);
    top->addLayout(head, 1);

    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    lblOrders = new THoverLink(QStringLiteral("tarrow.example.org/orders"), QUrl(web::kOrdersPage), this);
    lblOrders->setObjectName(QStringLiteral("lblOrders"));
    lblEmail = new THoverLink(web::kEmail, QUrl(QStringLiteral("mailto:") + web::kEmail), this);
    lblEmail->setObjectName(QStringLiteral("lblEmail"));
    auto *contacts = new QGridLayout;
    contacts->setHorizontalSpacing(8);
    contacts->addWidget(new QLabel(QStringLiteral("Orders: "), this), 0, 0);
    contacts->addWidget(lblOrders, 0, 1, Qt::AlignLeft);
    contacts->addWidget(new QLabel(QStringLiteral("Email:"), this), 1, 0);
    contacts->addWidget(lblEmail, 1, 1, Qt::AlignLeft);
    contacts->setColumnStretch(1, 1);

    auto *tools = new QLabel(QStringLiteral("Information regarding other I2C tools can be found at: "), this);
    tools->setObjectName(QStringLiteral("lblTools"));
    lblTools = new THoverLink(QStringLiteral("tarrow.example.org/i2c"), QUrl(web::kI2CHomePage), this);
    lblTools->setObjectName(QStringLiteral("lblToolsLink"));

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setMinimumWidth(90);
    connect(btnOK, &QPushButton::clicked, this, &TAboutBox::btnOKClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addWidget(rule);
    layout->addLayout(contacts);
    layout->addSpacing(4);
    layout->addWidget(tools);
    layout->addWidget(lblTools, 0, Qt::AlignLeft);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // Fixes the dialog to the layout's size hint, so the user cannot resize it and it still grows
    // to fit longer label text.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TAboutBox::~TAboutBox() = default;

TAboutBox *TAboutBox::instance() { return g_about; }

QString TAboutBox::versionText(const QString &version)
{
    // A version made only of spaces counts as missing too.
    if (version.trimmed().isEmpty())
        return QStringLiteral("No version information found");
    return QStringLiteral("Software Version:  ") + version;
}

void TAboutBox::showEvent(QShowEvent *event)
{
    // Runs after the base handler so width and height are final; e.g. a 400x300 box on an
    // available area centred at (960, 520) moves to (760, 370). Without a screen the position is
    // left as it is.
    QDialog::showEvent(event);
    if (QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TAboutBox::btnOKClick()
{
    // Cleared only if this box is the registered one, so closing an older box does not unregister
    // a newer one.
    if (g_about == this)
        g_about = nullptr;
    accept();
    // Deferred deletion lets the click handler return before the dialog is destroyed.
    deleteLater();
}

}  // namespace tarrow
