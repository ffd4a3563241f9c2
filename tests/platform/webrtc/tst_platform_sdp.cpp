#include "platform/webrtc/prefer_vp8_in_sdp.h"
#include "platform/webrtc/sdp_sections_p.h"

#include <QTest>

namespace {

// A browser offer: audio, a video section with VP9/VP8/H264 and their RTX
// streams, and a data section. `{pts}` is the video payload list.
QString browserOffer(const QString &videoPts, const QString &sep)
{
    const QStringList lines = {
        QStringLiteral("v=0"),
        QStringLiteral("o=- 4611731400430051336 2 IN IP4 127.0.0.1"),
        QStringLiteral("s=-"),
        QStringLiteral("t=0 0"),
        QStringLiteral("a=group:BUNDLE 0 1 2"),
        QStringLiteral("m=audio 9 UDP/TLS/RTP/SAVPF 111 63"),
        QStringLiteral("c=IN IP4 0.0.0.0"),
        QStringLiteral("a=mid:0"),
        QStringLiteral("a=rtpmap:111 opus/48000/2"),
        QStringLiteral("a=fmtp:111 minptime=10;useinbandfec=1"),
        QStringLiteral("a=rtpmap:63 red/48000/2"),
        QStringLiteral("m=video 9 UDP/TLS/RTP/SAVPF ") + videoPts,
        QStringLiteral("c=IN IP4 0.0.0.0"),
        QStringLiteral("a=mid:1"),
        QStringLiteral("a=recvonly"),
        QStringLiteral("a=rtpmap:98 VP9/90000"),
        QStringLiteral("a=rtcp-fb:98 nack pli"),
        QStringLiteral("a=fmtp:98 profile-id=0"),
        QStringLiteral("a=rtpmap:99 rtx/90000"),
        QStringLiteral("a=fmtp:99 apt=98"),
        QStringLiteral("a=rtpmap:96 VP8/90000"),
        QStringLiteral("a=rtcp-fb:96 nack"),
        QStringLiteral("a=rtpmap:97 rtx/90000"),
        QStringLiteral("a=fmtp:97 apt=96"),
        QStringLiteral("a=rtpmap:102 H264/90000"),
        QStringLiteral("a=fmtp:102 level-asymmetry-allowed=1;packetization-mode=1;profile-level-id=42001f"),
        QStringLiteral("a=rtpmap:103 rtx/90000"),
        QStringLiteral("a=fmtp:103 apt=102"),
        QStringLiteral("m=application 9 UDP/DTLS/SCTP webrtc-datachannel"),
        QStringLiteral("a=mid:2"),
        QString(), // final separator
    };
    return lines.join(sep);
}

} // namespace

class TestPlatformSdp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void preferVp8_data();
    void preferVp8();
    void dataSectionFirst_data();
    void dataSectionFirst();
};

void TestPlatformSdp::preferVp8_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    for (const QString &sep : {QStringLiteral("\r\n"), QStringLiteral("\n")}) {
        const QString ends = sep == QLatin1String("\r\n") ? QStringLiteral("CRLF") : QStringLiteral("LF");
        QTest::newRow(qPrintable(ends + ": VP8 and its RTX move ahead of VP9 and H264"))
            << browserOffer(QStringLiteral("98 99 96 97 102 103"), sep)
            << browserOffer(QStringLiteral("96 97 98 99 102 103"), sep);
        QTest::newRow(qPrintable(ends + ": already first stays the same"))
            << browserOffer(QStringLiteral("96 97 98 99"), sep) << browserOffer(QStringLiteral("96 97 98 99"), sep);
        QTest::newRow(qPrintable(ends + ": VP8 not listed in the m-line is not added"))
            << browserOffer(QStringLiteral("98 99 102"), sep) << browserOffer(QStringLiteral("98 99 102"), sep);
    }

    const QString noVp8 = QStringLiteral("v=0\r\no=- 1 1 IN IP4 0.0.0.0\r\ns=-\r\nt=0 0\r\n"
                                         "m=video 9 UDP/TLS/RTP/SAVPF 102 103\r\na=rtpmap:102 H264/90000\r\n"
                                         "a=rtpmap:103 rtx/90000\r\na=fmtp:103 apt=102\r\n");
    QTest::newRow("no VP8: unchanged byte for byte") << noVp8 << noVp8;

    QTest::newRow("lower-case vp8 counts")
        << QStringLiteral("m=video 9 RTP/SAVPF 100 101\na=rtpmap:100 H264/90000\na=rtpmap:101 vp8/90000\n")
        << QStringLiteral("m=video 9 RTP/SAVPF 101 100\na=rtpmap:100 H264/90000\na=rtpmap:101 vp8/90000\n");

    QTest::newRow("every video section is rewritten, audio kept")
        << QStringLiteral("m=audio 9 RTP/SAVPF 111 96\r\nm=video 9 RTP/SAVPF 35 96 97\r\nm=video 9 RTP/SAVPF 97 35 96\r\n"
                          "a=rtpmap:96 VP8/90000\r\na=fmtp:97 apt=96")
        << QStringLiteral("m=audio 9 RTP/SAVPF 111 96\r\nm=video 9 RTP/SAVPF 96 97 35\r\nm=video 9 RTP/SAVPF 96 97 35\r\n"
                          "a=rtpmap:96 VP8/90000\r\na=fmtp:97 apt=96");

    QTest::newRow("fmtp with parameters before apt is no RTX")
        << QStringLiteral("m=video 9 RTP/SAVPF 35 97 96\na=rtpmap:96 VP8/90000\na=fmtp:97 x=1;apt=96")
        << QStringLiteral("m=video 9 RTP/SAVPF 96 35 97\na=rtpmap:96 VP8/90000\na=fmtp:97 x=1;apt=96");

    QTest::newRow("m=video with three fields unchanged")
        << QStringLiteral("m=video 9 RTP/SAVPF\na=rtpmap:96 VP8/90000\n")
        << QStringLiteral("m=video 9 RTP/SAVPF\na=rtpmap:96 VP8/90000\n");

    QTest::newRow("example: 98 99 96 97 35")
        << QStringLiteral("m=video 9 UDP/TLS/RTP/SAVPF 98 99 96 97 35\na=rtpmap:96 VP8/90000\na=fmtp:97 apt=96\n"
                          "a=rtpmap:98 VP9/90000\na=fmtp:99 apt=98\n")
        << QStringLiteral("m=video 9 UDP/TLS/RTP/SAVPF 96 97 98 99 35\na=rtpmap:96 VP8/90000\na=fmtp:97 apt=96\n"
                          "a=rtpmap:98 VP9/90000\na=fmtp:99 apt=98\n");
}

void TestPlatformSdp::preferVp8()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(preferVp8InSdp(input), expected);
}

void TestPlatformSdp::dataSectionFirst_data()
{
    QTest::addColumn<QString>("offer");
    QTest::addColumn<QString>("expected");
    const auto join = [](const QStringList &lines) { return lines.join(QStringLiteral("\r\n")); };
    const QStringList head{QStringLiteral("v=0"), QStringLiteral("s=-")};
    const QStringList video{QStringLiteral("m=video 9 UDP/TLS/RTP/SAVPF 96"), QStringLiteral("a=mid:video0"),
                            QStringLiteral("a=rtpmap:96 VP8/90000")};
    const QStringList audio{QStringLiteral("m=audio 0 UDP/TLS/RTP/SAVPF 111"), QStringLiteral("a=bundle-only"),
                            QStringLiteral("a=mid:audio1")};
    const QStringList data{QStringLiteral("m=application 0 UDP/DTLS/SCTP webrtc-datachannel"),
                           QStringLiteral("a=bundle-only"), QStringLiteral("a=mid:application2")};
    const QStringList dataLeading{QStringLiteral("m=application 9 UDP/DTLS/SCTP webrtc-datachannel"),
                                  QStringLiteral("a=mid:application2")};
    const QString group = QStringLiteral("a=group:BUNDLE video0 audio1 application2");
    const QString regrouped = QStringLiteral("a=group:BUNDLE application2 video0 audio1");
    // The data section leads, as the tagged section, keeping every other line.
    QTest::newRow("moved first")
        << join(head + QStringList{group} + video + audio + data + QStringList{QString()})
        << join(head + QStringList{regrouped} + dataLeading + video + audio + QStringList{QString()});
    QTest::newRow("no final line break")
        << join(head + QStringList{QStringLiteral("a=group:BUNDLE video0 application2")} + video + data)
        << join(head + QStringList{QStringLiteral("a=group:BUNDLE application2 video0")} + dataLeading + video);
    const QString dataFirst = join(head + QStringList{regrouped} + dataLeading + video + audio + QStringList{QString()});
    QTest::newRow("already first") << dataFirst << dataFirst;
    const QString noData = join(head + QStringList{QStringLiteral("a=group:BUNDLE video0 audio1")} + video + audio);
    QTest::newRow("no data section") << noData << noData;
}

void TestPlatformSdp::dataSectionFirst()
{
    QFETCH(QString, offer);
    QFETCH(QString, expected);
    QCOMPARE(webrtc::dataSectionFirst(offer), expected);
}

QTEST_APPLESS_MAIN(TestPlatformSdp)
#include "tst_platform_sdp.moc"
