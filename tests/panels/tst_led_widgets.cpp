// The instrument controls of the panel kit: four-position switch, LED-matrix display, vertical
// slider and the two styles of mode indication.
#include "panels/common/FourPositionSwitch.h"
#include "panels/common/LabelModeIndication.h"
#include "panels/common/LedMatrixDisplay.h"
#include "panels/common/TextModeIndication.h"
#include "panels/common/VerticalSlider.h"

#include <QGridLayout>
#include <QSignalSpy>
#include <QtTest>

using namespace tarrow::ui;

class TestLedWidgets : public QObject {
    Q_OBJECT
private slots:
    void switchByProgram();
    void switchByUser_data();
    void switchByUser();
    void matrixDisplayText_data();
    void matrixDisplayText();
    void modeIndications();
    void screenshot();
};

void TestLedWidgets::switchByProgram()
{
    FourPositionSwitch sw;
    QSignalSpy spy(&sw, &FourPositionSwitch::positionChanged);
    // Repeating a position emits nothing, but out-of-range positions are clamped to 0..3 and still
    // emit. So 2, 2, 9, -1 yields three signals carrying 2, 3 and 0.
    sw.setPosition(2);
    sw.setPosition(2);
    sw.setPosition(9);
    sw.setPosition(-1);
    QCOMPARE(sw.position(), 0);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 3);
}

// Each row starts the switch at a position, applies one click or key press, and expects a final
// position. Click rows carry the target detent as their last character.
void TestLedWidgets::switchByUser_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("expected");
    QTest::newRow("click detent 3") << 0 << "click3" << 3;
    QTest::newRow("click detent 1") << 2 << "click1" << 1;
    QTest::newRow("down") << 1 << "down" << 2;
    // Down at position 3 stays at 3; it does not wrap around to 0.
    QTest::newRow("down at the end stays") << 3 << "down" << 3;
    QTest::newRow("up") << 1 << "up" << 0;
    QTest::newRow("end") << 0 << "end" << 3;
    QTest::newRow("home") << 3 << "home" << 0;
}

void TestLedWidgets::switchByUser()
{
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(int, expected);
    FourPositionSwitch sw;
    sw.setPosition(start);
    // Showing the switch and waiting for exposure gives it its real size, so width() and detentY()
    // yield coordinates that land on a detent.
    sw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sw));
    // action.right(1) turns "click3" into detent 3; the click is centred horizontally at that
    // detent's height.
    if (action.startsWith(QLatin1String("click")))
        QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(sw.width() / 2, sw.detentY(action.right(1).toInt())));
    else if (action == QLatin1String("down"))
        QTest::keyClick(&sw, Qt::Key_Down);
    else if (action == QLatin1String("up"))
        QTest::keyClick(&sw, Qt::Key_Up);
    else if (action == QLatin1String("end"))
        QTest::keyClick(&sw, Qt::Key_End);
    else if (action == QLatin1String("home"))
        QTest::keyClick(&sw, Qt::Key_Home);
    QCOMPARE(sw.position(), expected);
}

// setText keeps at most two characters, uppercased: "a5" shows A5, "123" shows 12, and empty stays
// empty.
void TestLedWidgets::matrixDisplayText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("hex") << "a5" << "A5";
    QTest::newRow("cut to two") << "123" << "12";
    QTest::newRow("empty") << "" << "";
}

void TestLedWidgets::matrixDisplayText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    LedMatrixDisplay d;
    d.setText(text);
    QCOMPARE(d.text(), shown);
    // Every hexadecimal digit has a glyph; an unknown character is blank.
    for (QChar c : QStringLiteral("0123456789ABCDEF")) {
        const auto g = LedMatrixDisplay::glyph(c);
        // A glyph with any nonzero row lights at least one dot; the failing character is printed
        // in the message.
        QVERIFY2(std::any_of(g.begin(), g.end(), [](uint8_t row) { return row != 0; }), qPrintable(QString(c)));
    }
    // The glyph checks use no row data, so they repeat for every data row.
    const auto blank = LedMatrixDisplay::glyph(QChar(u'%'));
    QVERIFY(std::all_of(blank.begin(), blank.end(), [](uint8_t row) { return row == 0; }));
}

void TestLedWidgets::modeIndications()
{
    // A new TextModeIndication shows the text for code 0.
    TextModeIndication t({QStringLiteral("OFF"), QStringLiteral("ON"), QStringLiteral("PWM0"), QStringLiteral("PWM1")});
    QCOMPARE(t.text(), QStringLiteral("OFF"));
    t.setCode(3);
    QCOMPARE(t.text(), QStringLiteral("PWM1"));

    LabelModeIndication l({QStringLiteral("On"), QStringLiteral("Off"), QStringLiteral("PWM0 Rate"),
                           QStringLiteral("PWM1 Rate")});
    // The loop below checks the colours: every unselected caption gets the first colour, and the
    // selected one gets the second colour and a bold font.
    l.setColours(Qt::black, Qt::blue);
    l.setCode(2);
    QCOMPARE(l.text(), QStringLiteral("PWM0 Rate"));
    for (int i = 0; i < 4; ++i) {
        // The captions are found by object name, caption0 to caption3, one per code.
        auto *caption = l.findChild<QLabel *>(QStringLiteral("caption%1").arg(i));
        QVERIFY(caption);
        const QColor want = i == 2 ? QColor(Qt::blue) : QColor(Qt::black);
        QCOMPARE(caption->palette().color(QPalette::WindowText), want);
        QCOMPARE(caption->font().bold(), i == 2);
    }
}

void TestLedWidgets::screenshot()
{
    // Set TARROW_SCREENSHOT_DIR to look at the controls.
    const QString dir = qEnvironmentVariable("TARROW_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("TARROW_SCREENSHOT_DIR not set");
    // Each control is owned through the layout on w, so all of them are freed when w goes out of
    // scope.
    QWidget w;
    auto *g = new QGridLayout(&w);
    g->addWidget(new VerticalSlider(0, 255, 128), 0, 0, 3, 1);
    auto *sw = new FourPositionSwitch;
    sw->setPosition(2);
    g->addWidget(sw, 0, 1);
    auto *dark = new LabelModeIndication({QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("PWM0 Rate"),
                                          QStringLiteral("PWM1 Rate")});
    // White captions with a green selection; the next indication keeps the default colours for
    // comparison.
    dark->setColours(Qt::white, QColor(0, 255, 0));
    dark->setCode(2);
    g->addWidget(dark, 0, 2);
    auto *light = new LabelModeIndication({QStringLiteral("On"), QStringLiteral("Off"), QStringLiteral("PWM0 Rate"),
                                           QStringLiteral("PWM1 Rate")});
    light->setCode(1);
    g->addWidget(light, 0, 3);
    auto *text = new TextModeIndication({QStringLiteral("OFF"), QStringLiteral("ON"), QStringLiteral("PWM0"),
                                         QStringLiteral("PWM1")});
    text->setCode(3);
    g->addWidget(text, 1, 1);
    auto *d1 = new LedMatrixDisplay;
    d1->setText(QStringLiteral("A5"));
    g->addWidget(d1, 1, 2);
    auto *d2 = new LedMatrixDisplay;
    d2->setText(QStringLiteral("0F"));
    // Disabled, so the picture also shows how the display draws in that state.
    d2->setEnabled(false);
    g->addWidget(d2, 1, 3);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // save returns false if the file cannot be written, which fails the test.
    QVERIFY(w.grab().save(dir + QStringLiteral("/led_widgets.png")));
}

QTEST_MAIN(TestLedWidgets)
#include "tst_led_widgets.moc"
