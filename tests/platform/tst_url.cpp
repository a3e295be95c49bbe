#include "platform/url.h"
#include "tests/support/testpaths.h"
#include "tests/support/testprogram.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace brimlet;

namespace {

QString orDash(const std::optional<QString>& text) {
    return text.value_or(QStringLiteral("-"));
}

} // namespace

class TestUrl final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textsAreParsedOrRejected_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("absolute"); // null: rejected
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        const auto row = [](const char* text, const char* absolute, const char* scheme,
                            const char* host, const char* port) {
            QTest::newRow(*text == '\0' ? "(empty)" : text)
                << QString::fromUtf8(text) << QString::fromUtf8(absolute)
                << QString::fromUtf8(scheme) << QString::fromUtf8(host) << QString::fromUtf8(port);
        };
        const auto same = [&](const char* text, const char* scheme, const char* host,
                              const char* port) { row(text, text, scheme, host, port); };
        same("https://a.test/c", "https", "a.test", "-");
        same("HTTPS://A.Test:8443/C", "HTTPS", "A.Test", "8443");
        same("http://[::1]:8791/x", "http", "::1", "8791");
        same("http://[::ffff:127.0.0.1]", "http", "::ffff:127.0.0.1", "-");
        same("http://127.0.0.1@evil.test", "http", "evil.test", "-");
        same("http://user:pass@a.test:1/", "http", "a.test", "1");
        same("http://a.test:/", "http", "a.test", "-");
        same("http://a.test:99999/x", "http", "a.test", "99999");
        same("https:evil.test", "https", "-", "-");
        same("https:///evil.test", "https", "-", "-");
        same("http://", "http", "-", "-");
        same("mailto:a@b.test", "mailto", "-", "-");
        same("data:text/html,x", "data", "-", "-");
        same("//host/x", "-", "host", "-");
        same("/api/display", "-", "-", "-");
        same("relative", "-", "-", "-");
        same("?q", "-", "-", "-");
        same("#f", "-", "-", "-");
        row("https://a.test/%41%zz", "https://a.test/%41%25zz", "https", "a.test", "-");
        same("https://a.test/a;b=c,d@e:f!$&'()*+", "https", "a.test", "-");
        row("https://a.test/a b", "https://a.test/a%20b", "https", "a.test", "-");
        row("https://a.test/?q=[1]|\"<>", "https://a.test/?q=%5B1%5D%7C%22%3C%3E", "https",
            "a.test", "-");
        row("https://a.test/#x#y", "https://a.test/#x%23y", "https", "a.test", "-");
        row("https://a.test/100%", "https://a.test/100%25", "https", "a.test", "-");
        row("https://a.test/\xE2\x80\xA8\t\n", "https://a.test/%E2%80%A8%09%0A", "https", "a.test",
            "-");
        row("https://evil.test\\@good.test/", "https://evil.test%5C@good.test/", "https",
            "good.test", "-");
        row("https://a b/", "https://a%20b/", "https", "a%20b", "-");
        row("https://m\xC3\xBCnchen.test/\xC3\xA4", "https://xn--mnchen-3ya.test/%C3%A4", "https",
            "xn--mnchen-3ya.test", "-");
        // A Cyrillic letter that looks like a Latin one becomes visible.
        row("https://\xD0\xB0pple.test/", "https://xn--pple-43d.test/", "https",
            "xn--pple-43d.test", "-");
        // IDNA would map this full-width letter to ASCII, and the host to localhost.
        row("http://\xEF\xBD\x8Cocalhost/", "http://%EF%BD%8Cocalhost/", "http",
            "%EF%BD%8Cocalhost", "-");
        const auto rejected = [&](const char* text) {
            QTest::newRow(*text == '\0' ? "(empty)" : text)
                << QString::fromUtf8(text) << QString() << QString() << QString() << QString();
        };
        rejected("");
        rejected(" https://a.test/");
        rejected("http://a.test:port/");
        rejected("http://a.test:80:80/");
        rejected("http://[::1/");
        rejected("http://::1/");
        rejected("http://[::1]x/");
        rejected("http://a[b]/");
        rejected("http://[gg::1]/");
        rejected(":no-scheme");
        rejected("1http://a.test/");
        rejected("ht tp://a.test/");
        rejected("\xC3\xA4:x");
    }
    void textsAreParsedOrRejected() {
        QFETCH(QString, text);
        QFETCH(QString, absolute);
        const auto url = Url::fromString(text);
        QCOMPARE(url.has_value(), !absolute.isNull());
        if (url) {
            QCOMPARE(url->absoluteString(), absolute);
            QTEST(orDash(url->scheme()), "scheme");
            QTEST(orDash(url->host()), "host");
            QTEST(orDash(url->port()), "port");
        }
    }

    void aNulIsEncodedAndALoneSurrogateIsRejected() {
        const auto url = Url::fromString(QStringView(u"https://a.test/\0x", 17));
        QVERIFY(url);
        QCOMPARE(url->absoluteString(), QStringLiteral("https://a.test/%00x"));
        const char16_t lone[] = {u'h', u':', 0xD800, 0};
        QVERIFY(!Url::fromString(QStringView(lone, 3)));
    }

    void equalTextsAreEqualAddresses() {
        QVERIFY(Url::fromString(u"https://a.test/") == Url::fromString(u"https://a.test/"));
        QVERIFY(Url::fromString(u"https://a.test/") != Url::fromString(u"https://A.test/"));
        QVERIFY(Url::fromString(u"https://a.test") != Url::fromString(u"https://a.test/"));
    }

    void anAbsoluteStringParsesToTheSameAddress() {
        QFile file(samplePath(u"url/urltestdata.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            QSKIP("no sample file: BRIMLET_CORPORA/url/urltestdata.json is absent");
        }
        int parsedCount = 0;
        for (const auto& entry : QJsonDocument::fromJson(file.readAll()).array()) {
            const QString input = entry.toObject().value(QStringLiteral("input")).toString();
            const auto url = Url::fromString(input);
            if (!url) {
                continue;
            }
            ++parsedCount;
            for (const QChar c : url->absoluteString()) {
                QVERIFY2(c.unicode() > 0x20 && c.unicode() < 0x7F, qPrintable(input));
            }
            const auto again = Url::fromString(url->absoluteString());
            QVERIFY2(again && *again == *url && again->host() == url->host(), qPrintable(input));
        }
        QVERIFY(parsedCount > 100);
    }

    void aLongAddressIsParsed() {
        const QString text = QStringLiteral("https://a.test/") + QString(1'000'000, u'ä');
        const auto url = Url::fromString(text);
        QVERIFY(url);
        QCOMPARE(url->absoluteString().size(), 15 + 6 * 1'000'000);
    }
};

BRIMLET_TEST(TestUrl, brimlet::NoApplication)
#include "tst_url.moc"
