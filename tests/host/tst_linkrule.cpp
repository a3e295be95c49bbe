#include "host/linkrule.h"
#include "tests/support/testprogram.h"

#include <QTest>

using namespace brimlet;

class TestLinkRule final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void schemeAndHostDecide_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isAllowed");
        const auto row = [](const char* address, bool isAllowed) {
            QTest::newRow(address) << QString::fromUtf8(address) << isAllowed;
        };
        row("https://example.org/", true);
        row("https://127.0.0.1/", true);
        row("https://example.org:8443/page?a=b#c", true);
        row("https://user@example.org/", true);
        row("https:evil.test", true);
        row("https:///evil.test", true);
        row("http://localhost:8791/", true);
        row("http://127.0.0.1/", true);
        row("http://127.0.0.1:8791/assets/a.png", true);
        row("http://[::1]/", true);
        row("http://[::1]:8791/x", true);
        row("http://user:secret@localhost/", true);
        row("http://example.org/", false);
        row("http://LOCALHOST/", false);
        row("http://Localhost/", false);
        row("http://localhost./", false);
        row("http://localhost.evil.test/", false);
        row("http://127.0.0.1@evil.test/", false);
        row("http://127.0.0.1:80@evil.test/", false);
        row("http://127.1/", false);
        row("http://127.0.0.2/", false);
        row("http://2130706433/", false);
        row("http://0x7f.0.0.1/", false);
        row("http://[::ffff:127.0.0.1]/", false);
        row("http://[0:0:0:0:0:0:0:1]/", false);
        row("http://%6cocalhost/", false);
        row("http://ｌocalhost/", false);
        row("http:///x", false);
        row("http:localhost", false);
        row("HTTP://localhost/", false);
        row("Http://127.0.0.1/", false);
        row("HTTPS://example.org/", false);
        row("httpS://example.org/", false);
        row("ftp://127.0.0.1/", false);
        row("mailto:somebody@example.org", false);
        row("javascript:alert(1)", false);
        row("file:///etc/passwd", false);
        row("data:text/html,hello", false);
        row("smb://127.0.0.1/share", false);
        row("//example.org/x", false);
        row("/api/display", false);
        row("example.org", false);
    }
    void schemeAndHostDecide() {
        QFETCH(QString, address);
        const auto url = Url::fromString(address);
        QVERIFY(url);
        QTEST(isAllowedLink(*url), "isAllowed");
    }
};

BRIMLET_TEST(TestLinkRule, brimlet::NoApplication)
#include "tst_linkrule.moc"
