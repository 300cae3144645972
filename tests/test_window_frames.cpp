#include "platform/toolkit/form.h"
#include "platform/window_system/frame_rule.h"
#include "platform/window_system/window_frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// Each kind of window on each window system: the title-bar buttons it asks for, how large it may
// be made, and what is taken back. The carrying out is checked on the offscreen platform, whose
// windows take whatever state and size they are given, as a Wayland compositor's may.
class TestWindowFrames final : public QObject {
    Q_OBJECT
private slots:
    void eachKindGetsItsFrame_data();
    void eachKindGetsItsFrame();
    void onWaylandAFixedWindowTakesAnySizeAndGivesItBack_data();
    void onWaylandAFixedWindowTakesAnySizeAndGivesItBack();
    void onWaylandTheMainWindowStaysMaximized();
    void onWaylandABoxDrawsItsOwnTitleBar();
    void onWaylandAFormGrowsByItsOwnTitleBarAndKeepsThatSize();
    void theTopBandSurvivesANewStyle();
};

namespace {
constexpr Qt::WindowFlags kButtons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowCloseButtonHint;
constexpr int kTakeBackWaitMs = 400; // the keeper waits 150 ms after the last size

// A window with no layout, at a size of its own, as a form is.
struct FormLike {
    explicit FormLike(WindowKind kind)
    {
        window.resize(300, 200);
        SetWindowKind(window, kind);
    }
    QWidget window;
};
} // namespace

void TestWindowFrames::eachKindGetsItsFrame_data()
{
    QTest::addColumn<WindowKind>("kind");
    QTest::addColumn<WindowSystem>("system");
    QTest::addColumn<Qt::WindowFlags>("buttons");
    QTest::addColumn<SizeLimits>("limits");
    QTest::addColumn<bool>("motif");
    QTest::addColumn<SizeTakeBack>("sizeTakeBack");
    QTest::addColumn<bool>("takeBackMaximize");
    QTest::addColumn<OwnTitleBar>("ownTitleBar");
    const Qt::WindowFlags all = kButtons;
    const Qt::WindowFlags close = Qt::WindowCloseButtonHint;
    const Qt::WindowFlags none;
    using enum SizeLimits;
    using enum SizeTakeBack;
    using enum OwnTitleBar;
    // X11: the main window may grow (managers maximize only what may), without resize handles.
    QTest::newRow("X11 main") << WindowKind::Main << WindowSystem::X11 << all << AtLeastItsSize << true
                              << WhenResizingOffered << false << None;
    QTest::newRow("X11 dialog") << WindowKind::Dialog << WindowSystem::X11 << close << Fixed << false << Never
                                << false << None;
    QTest::newRow("X11 box") << WindowKind::Box << WindowSystem::X11 << close << Fixed << false << Never << false
                             << None;
    QTest::newRow("X11 Working") << WindowKind::Progress << WindowSystem::X11 << none << Fixed << false << Never
                                 << false << None;
    QTest::newRow("offscreen dialog") << WindowKind::Dialog << WindowSystem::Other << close << Fixed << false
                                      << Never << false << None;
    // Wayland: no largest size ever, so that a maximized size the compositor gives is taken.
    QTest::newRow("Wayland main") << WindowKind::Main << WindowSystem::Wayland << all << AtLeastItsSize << false
                                  << Always << false << None;
    // Qt's decoration would offer minimizing and maximizing: a window without both boxes draws
    // its own title bar, with a close button where its style has one.
    QTest::newRow("Wayland dialog") << WindowKind::Dialog << WindowSystem::Wayland << none << AtLeastItsSize
                                    << false << Always << true << CaptionAndClose;
    QTest::newRow("Wayland box") << WindowKind::Box << WindowSystem::Wayland << none << AtLeastItsSize << false
                                 << Always << true << CaptionAndClose;
    QTest::newRow("Wayland Working") << WindowKind::Progress << WindowSystem::Wayland << none << AtLeastItsSize
                                     << false << Always << true << Caption;
}

void TestWindowFrames::eachKindGetsItsFrame()
{
    QFETCH(WindowKind, kind);
    QFETCH(WindowSystem, system);
    QFETCH(Qt::WindowFlags, buttons);
    QFETCH(SizeLimits, limits);
    QFETCH(bool, motif);
    QFETCH(SizeTakeBack, sizeTakeBack);
    QFETCH(bool, takeBackMaximize);
    QFETCH(OwnTitleBar, ownTitleBar);
    const FrameRule rule = FrameRuleFor(StyleOfKind(kind), system);
    QCOMPARE(rule.flags & kButtons, buttons);
    // A window's own title bar stands in for Qt's decoration.
    QCOMPARE(rule.flags.testFlag(Qt::FramelessWindowHint), ownTitleBar != OwnTitleBar::None);
    QCOMPARE(rule.flags.testFlag(Qt::WindowTitleHint), ownTitleBar == OwnTitleBar::None);
    QCOMPARE(rule.flags & Qt::WindowType_Mask, kind == WindowKind::Box ? Qt::Dialog : Qt::Window);
    QCOMPARE(rule.limits, limits);
    QCOMPARE(rule.motif.wanted, motif);
    QCOMPARE(rule.sizeTakeBack, sizeTakeBack);
    QCOMPARE(rule.takeBackMaximize, takeBackMaximize);
    QCOMPARE(rule.ownTitleBar, ownTitleBar);
}

void TestWindowFrames::onWaylandAFixedWindowTakesAnySizeAndGivesItBack_data()
{
    QTest::addColumn<WindowKind>("kind");
    QTest::newRow("dialog") << WindowKind::Dialog;
    QTest::newRow("Working") << WindowKind::Progress;
}

void TestWindowFrames::onWaylandAFixedWindowTakesAnySizeAndGivesItBack()
{
    QFETCH(WindowKind, kind);
    WindowSystem wayland = WindowSystem::Wayland;
    const auto system = OverrideWindowSystem(&wayland);
    FormLike form(kind);
    QWidget& w = form.window;
    QCOMPARE(w.minimumSize(), QSize(300, 200));
    QCOMPARE(w.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    w.setWindowState(Qt::WindowMaximized);
    QTRY_VERIFY(!(w.windowState() & Qt::WindowMaximized));
    QTRY_COMPARE(w.size(), QSize(300, 200));

    w.setWindowState(Qt::WindowFullScreen);
    QTRY_VERIFY(!(w.windowState() & Qt::WindowFullScreen));

    w.resize(500, 400); // a compositor's size while the window is normal, from a drag
    QCOMPARE(w.size(), QSize(500, 400));
    QTRY_COMPARE_WITH_TIMEOUT(w.size(), QSize(300, 200), kTakeBackWaitMs);
}

void TestWindowFrames::onWaylandTheMainWindowStaysMaximized()
{
    WindowSystem wayland = WindowSystem::Wayland;
    const auto system = OverrideWindowSystem(&wayland);
    FormLike form(WindowKind::Main);
    QWidget& w = form.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setWindowState(Qt::WindowMaximized);
    QTRY_VERIFY(w.size() != QSize(300, 200));
    QTest::qWait(kTakeBackWaitMs);
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    QVERIFY(w.size() != QSize(300, 200));
    w.setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(w.size(), QSize(300, 200));
}

void TestWindowFrames::onWaylandABoxDrawsItsOwnTitleBar()
{
    WindowSystem wayland = WindowSystem::Wayland;
    const auto system = OverrideWindowSystem(&wayland);
    QWidget box;
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(new QLabel(QStringLiteral("A box's text")));
    box.setWindowTitle(QStringLiteral("Enter Project Name"));
    SetWindowKind(box, WindowKind::Box);
    QVERIFY(box.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Qt's decoration is not drawn: the box's own bar holds its caption and close button, above
    // the controls.
    auto* bar = box.findChild<QWidget*>(QStringLiteral("quillbarTitleBar"));
    QVERIFY(bar);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(bar->geometry().top(), 0);
    QCOMPARE(bar->width(), box.width());
    QVERIFY(box.contentsRect().top() >= bar->height());
    auto* close = bar->findChild<QAbstractButton*>();
    QVERIFY(close);
    QTRY_COMPARE(box.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    close->click();
    QVERIFY(!box.isVisible());
}

void TestWindowFrames::onWaylandAFormGrowsByItsOwnTitleBarAndKeepsThatSize()
{
    WindowSystem wayland = WindowSystem::Wayland;
    const auto system = OverrideWindowSystem(&wayland);
    Form form(QStringLiteral("Form9"), QStringLiteral("Settings"), 4500, 3000, BorderStyle::FixedDouble);
    QCOMPARE(form.size(), QSize(300, 200));
    SetWindowKind(form, WindowKind::Dialog);
    const QSize grown(300, 200 + form.clientOrigin().y());
    QVERIFY(grown.height() > 200);
    QCOMPARE(form.size(), grown);
    // What the frame's keeper takes back to is the grown size, not the client's.
    QCOMPARE(form.minimumSize(), grown);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.resize(500, 400);
    QTRY_COMPARE_WITH_TIMEOUT(form.size(), grown, kTakeBackWaitMs);
}

void TestWindowFrames::theTopBandSurvivesANewStyle()
{
    // Where the top band is a flag (not X11), a later style change keeps it.
    QWidget w;
    w.setWindowFlags(w.windowFlags() | Qt::WindowStaysOnTopHint);
    SetWindowKind(w, WindowKind::Progress);
    QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!(w.windowFlags() & kButtons));
}

QTEST_MAIN(TestWindowFrames)
#include "test_window_frames.moc"
