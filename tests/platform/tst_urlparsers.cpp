#include "host/linkrule.h"
#include "platform/curl/curladdress.h"
#include "tests/support/testpaths.h"
#include "tests/support/testprogram.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <curl/curl.h>

using namespace brimlet;
using namespace Qt::StringLiterals;

namespace {

/// Scheme, host and port in one notation for all parsers.
struct Reading final {
    QString scheme;
    QString host; ///< Without brackets.
    int port = 0; ///< The default one if none is given.

    bool operator==(const Reading&) const = default;
};

int portOf(const QString& scheme, int port) {
    return port > 0 ? port : scheme == u"https" ? 443 : 80;
}

Reading parsedByUs(const Url& url) {
    const QString scheme = url.scheme().value_or(QString());
    return {scheme, url.host().value_or(QString()).toLower(),
            portOf(scheme, url.port().value_or(QString()).toInt())};
}

QString curlPart(const CurlUrl& address, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(address.get(), which, &text, 0) != CURLUE_OK) {
        return {};
    }
    const CurlText owner(text);
    return QString::fromLatin1(owner.get());
}

QString withoutBrackets(const QString& host) {
    return host.startsWith(u'[') && host.endsWith(u']') ? host.mid(1, host.size() - 2) : host;
}

Reading parsedByCurl(const CurlUrl& address) {
    const QString scheme = curlPart(address, CURLUPART_SCHEME);
    return {scheme, withoutBrackets(curlPart(address, CURLUPART_HOST)).toLower(),
            portOf(scheme, curlPart(address, CURLUPART_PORT).toInt())};
}

/// The text parsed by libcurl alone, which is as lenient as a browser.
CurlUrl guessedByCurl(const QString& text) {
    CurlUrl address(curl_url());
    const bool isRead = curl_url_set(address.get(), CURLUPART_URL, text.toLatin1(), 0) == CURLUE_OK;
    return isRead ? std::move(address) : nullptr;
}

Reading parsedByQt(const QUrl& url) {
    return {url.scheme(), url.host(QUrl::FullyEncoded).toLower(), portOf(url.scheme(), url.port())};
}

QJsonArray collectedAddresses() {
    QFile file(samplePath(u"url/urltestdata.json"));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).array()
                                          : QJsonArray();
}

/// A column of the collected host names, with escapes such as \u0301 decoded.
QString unescaped(const QByteArray& column) {
    QString text = QString::fromUtf8(column.trimmed());
    for (qsizetype at = text.indexOf(u"\\u"); at >= 0; at = text.indexOf(u"\\u", at + 1)) {
        text.replace(at, 6, QChar(text.mid(at + 2, 4).toUShort(nullptr, 16)));
    }
    return text;
}

struct CollectedHost final {
    QString source;
    bool isValid = false;
    QStringList encoded; ///< What it may become, by either of two rules.
};

std::vector<CollectedHost> collectedHosts() {
    QFile file(samplePath(u"url/IdnaTestV2.txt"));
    std::vector<CollectedHost> hosts;
    if (!file.open(QIODevice::ReadOnly)) {
        return hosts;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> columns = line.split('#').at(0).split(';');
        if (columns.size() < 7) {
            continue;
        }
        // An empty column has the value of the one before.
        const auto either = [&](int column, const QString& other) {
            const QString text = unescaped(columns.at(column));
            return text.isEmpty() ? other : text;
        };
        const QString source = unescaped(columns.at(0));
        const QString byOne = either(3, either(1, source));
        const QString status = either(4, either(2, QStringLiteral("[]")));
        hosts.push_back(
            {source, status == u"[]" && either(6, status) == u"[]", {byOne, either(5, byOne)}});
    }
    return hosts;
}

} // namespace

/// One parser validates an address, another fetches it, a third opens it. They must agree.
class TestUrlParsers final : public QObject {
    Q_OBJECT

    int m_fetched = 0;

    /// Checks an address, if it may be fetched and opened.
    void checkIfAllowed(const QString& text) {
        const auto url = Url::fromString(text);
        if (!url || !isAllowedLink(*url)) {
            return;
        }
        const QString& opened = url->absoluteString();
        const Reading ours = parsedByUs(*url);
        // The opened text is printable ASCII and no command-line option.
        for (const QChar c : opened) {
            QVERIFY(c.unicode() > 0x20 && c.unicode() < 0x7F);
        }
        QVERIFY(opened.startsWith(u"https:") || opened.startsWith(u"http://"));

        const CurlUrl fetched = curlAddress(*url);
        const CurlUrl guessed = guessedByCurl(opened);
        m_fetched += fetched ? 1 : 0;
        QVERIFY(!fetched || parsedByCurl(fetched) == ours);
        QVERIFY(!fetched || (guessed && parsedByCurl(guessed) == ours));
        // Parsers may guess at a missing or encoded host, so nothing is fetched from it.
        QVERIFY(!fetched || (url->host() && !url->host()->contains(u'%')));
        for (const auto mode : {QUrl::StrictMode, QUrl::TolerantMode}) {
            const QUrl other(opened, mode);
            QVERIFY(!other.isValid() || other.scheme() == ours.scheme);
            QVERIFY(!other.isValid() || !fetched || parsedByQt(other) == ours);
            // All parsers agree on loopback addresses.
            QVERIFY(ours.scheme != u"http" || parsedByQt(other) == ours);
        }
        QVERIFY(ours.scheme != u"http" || (guessed && parsedByCurl(guessed) == ours));
    }

private Q_SLOTS:
    void everyTrickyAddressIsParsedAlike_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isAllowed");
        QTest::addColumn<bool>("isFetched");
        const auto row = [](const char* address, bool isAllowed, bool isFetched) {
            QTest::newRow(address) << QString::fromUtf8(address) << isAllowed << isFetched;
        };
        for (const char* address : {"javascript:alert(1)",
                                    "file:///etc/passwd",
                                    "data:text/html,x",
                                    "smb://127.0.0.1/x",
                                    "mailto:a@b.test",
                                    "HTTPS://a.test/",
                                    "http://127.0.0.1@evil.test/",
                                    "http://localhost.evil.test/",
                                    "http://127.1/",
                                    "http://[::ffff:127.0.0.1]/",
                                    "http://localhost\\@evil.test/",
                                    "http://localhost%00.evil.test/",
                                    "http://localhost%2eevil.test/",
                                    "http://local\xC2\xADhost/",
                                    "http://[::1%25lo]/",
                                    "http://[0:0:0:0:0:0:0:1]/",
                                    "http://0/",
                                    "http://0x7f000001/",
                                    "http://\xE2\x91\xA0\xE2\x91\xA1\xE2\x91\xA6.0.0.1/",
                                    "ws://127.0.0.1/",
                                    "view-source:https://a.test/",
                                    "blob:https://a.test/x",
                                    "//a.test/",
                                    "a.test"}) {
            row(address, false, false);
        }
        row("https:evil.test", true, false);
        row("https:///evil.test", true, false);
        row("https:/evil.test", true, false);
        row("https:\\\\evil.test", true, false);
        row("https://a.test", true, true);
        row("https://user:secret@a.test:8443/?q#f", true, true);
        row("https://A.Test/", true, true);
        row("https://a.test:99999/", true, false);
        row("https://a.test:0/", true, false);
        row("https://a.test:/", true, true);
        row("https://a.test\\@b.test/", true, true);
        row("https://a.test#@b.test/", true, true);
        row("https://a.test?@b.test/", true, true);
        row("https://a.test/@b.test/", true, true);
        row("https://a@b@c.test/", true, true);
        row("https://127.1/", true, false);
        row("https://0x7f.1/", true, false);
        row("https://a.test%2eb.test/", true, false);
        row("https://a%09b.test/", true, false);
        row("https://[::1]/", true, true);
        row("https://[::0001]/", true, false);
        row("https://\xD0\xB0pple.test/", true, true);
        row("https://%D0%B0pple.test/", true, false);
        row("http://127.0.0.1:8791/x", true, true);
        row("http://localhost", true, true);
        row("http://a@localhost:80/", true, true);
        row("http://evil.test\\@localhost/", true, true);
        row("http://[::1]:1/", true, true);
    }
    void everyTrickyAddressIsParsedAlike() {
        QFETCH(QString, address);
        const auto url = Url::fromString(address);
        QTEST(url && isAllowedLink(*url), "isAllowed");
        QTEST(url && isAllowedLink(*url) && curlAddress(*url), "isFetched");
        checkIfAllowed(address);
    }

    void theCollectedAddressesAreParsedAlike() {
        const QJsonArray all = collectedAddresses();
        if (all.isEmpty()) {
            QSKIP("no sample file: BRIMLET_CORPORA/url/urltestdata.json is absent");
        }
        m_fetched = 0;
        for (const auto& entry : all) {
            const QString input = entry.toObject().value(QStringLiteral("input")).toString();
            const QString href = entry.toObject().value(QStringLiteral("href")).toString();
            // The same with an allowed scheme or host, so that the rest is checked too.
            const QString encrypted = QString(input).replace(u"http:"_s, u"https:"_s);
            const QString local = QString(input).replace(u"example"_s, u"localhost"_s);
            for (const QString& text : {input, href, encrypted, local}) {
                checkIfAllowed(text);
                if (QTest::currentTestFailed()) {
                    qInfo("address: %s", qPrintable(text));
                    return;
                }
            }
        }
        QVERIFY2(m_fetched > 100, qPrintable(QString::number(m_fetched)));
    }

    void aBrowserFindsTheSameHost() {
        const QJsonArray all = collectedAddresses();
        if (all.isEmpty()) {
            QSKIP("no sample file: BRIMLET_CORPORA/url/urltestdata.json is absent");
        }
        int compared = 0;
        for (const auto& each : all) {
            const QJsonObject entry = each.toObject();
            // The serialised form and its parts, as a browser finds them.
            const QString href = entry.value(QStringLiteral("href")).toString();
            const auto url = Url::fromString(href);
            if (!url || (url->scheme() != u"https" && url->scheme() != u"http")) {
                continue;
            }
            const QString host = entry.value(QStringLiteral("hostname")).toString();
            if (url->host().value_or(QString()).contains(u'%')) {
                continue; // percent-encoded here, in ASCII there
            }
            QVERIFY2(url->host().value_or(QString()) == withoutBrackets(host), qPrintable(href));
            QVERIFY2(entry.value(QStringLiteral("protocol")).toString() == *url->scheme() + u':',
                     qPrintable(href));
            QVERIFY2(url->port().value_or(QString()) ==
                         entry.value(QStringLiteral("port")).toString(),
                     qPrintable(href));
            ++compared;
        }
        QVERIFY2(compared > 100, qPrintable(QString::number(compared)));
    }

    void theCollectedHostNamesAreEncodedByTheStandard() {
        const auto all = collectedHosts();
        if (all.empty()) {
            QSKIP("no sample file: BRIMLET_CORPORA/url/IdnaTestV2.txt is absent");
        }
        int encoded = 0;
        for (const CollectedHost& host : all) {
            if (host.source.contains(QRegularExpression(u"[/?#@:]"_s))) {
                continue; // more than a host
            }
            const QString text = u"https://"_s + host.source + u"/x"_s;
            checkIfAllowed(text);
            const auto url = Url::fromString(text);
            const QString read = url ? url->host().value_or(QString()) : QString();
            const bool isForeign = QByteArray(host.source.toLatin1()) != host.source.toUtf8();
            // A host with other letters never becomes plain ASCII.
            if (isForeign && !read.isEmpty()) {
                QVERIFY2(read.contains(u"xn--") || read.contains(u'%'), qPrintable(read));
            }
            if (isForeign && host.isValid && read.contains(u"xn--") && !read.contains(u'%')) {
                QVERIFY2(host.encoded.contains(read),
                         qPrintable(host.source + u' ' + read + u' ' + host.encoded.join(u' ')));
                ++encoded;
            }
            if (QTest::currentTestFailed()) {
                qInfo("address: %s", qPrintable(host.source));
                return;
            }
        }
        QVERIFY2(encoded > 50, qPrintable(QString::number(encoded)));
    }
};

BRIMLET_TEST(TestUrlParsers, QCoreApplication)
#include "tst_urlparsers.moc"
