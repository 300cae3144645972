// The atoms the program asks the X server for, made together in one round trip: each name must get
// its own atom, whether the program asked ahead or not, and a name outside that set one as well.
// Runs under an Xvfb of its own (QT_QPA_PLATFORM=xcb).
#include "platform/window_system/x11_connection.h"

#include <QGuiApplication>
#include <QTest>

#include <xcb/xcb.h>

#include <cstring>
#include <memory>

namespace {
// The atom as a connection of the test's own gets it: atoms are the server's, the same for every client.
xcb_atom_t atomOnOwnConnection(const char* name)
{
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(xcb_connect(nullptr, nullptr),
                                                                                    xcb_disconnect);
    const X11Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection.get(),
        xcb_intern_atom(connection.get(), 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}
} // namespace

class TestX11Atoms : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void eachNameHasItsAtom_data();
    void eachNameHasItsAtom();
};

void TestX11Atoms::initTestCase()
{
    QVERIFY2(X11Connection(), "no X11 connection: run under Xvfb with QT_QPA_PLATFORM=xcb");
    AskForX11Atoms();
}

void TestX11Atoms::eachNameHasItsAtom_data()
{
    QTest::addColumn<QByteArray>("name");
    for (const char* name : {"_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS", "_NET_SUPPORTED",
                             "_NET_SUPPORTING_WM_CHECK", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ALLOWED_ACTIONS",
                             "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"})
        QTest::newRow(name) << QByteArray(name);
    QTest::newRow("a name the program does not ask ahead for") << QByteArray("QUILLBAR_TEST_ATOM");
}

void TestX11Atoms::eachNameHasItsAtom()
{
    QFETCH(QByteArray, name);
    const xcb_atom_t atom = X11Atom(X11Connection(), name.constData());
    QVERIFY(atom != XCB_ATOM_NONE);
    QCOMPARE(atom, atomOnOwnConnection(name.constData()));
}

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TestX11Atoms test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_x11_atoms.moc"
