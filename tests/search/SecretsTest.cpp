// SPDX-License-Identifier: MIT
#include "search/secrets.h"
#include "tests/world/TestProgram.h"

#include <QTest>

using namespace Qt::StringLiterals;

/// Anything that looks like a secret is removed; all else is kept. The numbers are made up or
/// examples from the standards.
class SecretsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSecretIsLeftOut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("secret");
        QTest::newRow("card") << u"Card 4111 1111 1111 1111 exp"_s << u"1111"_s;
        QTest::newRow("card in one") << u"5500005555555559"_s << u"5500"_s;
        QTest::newRow("card with signs") << u"3782-822463-10005"_s << u"822463"_s;
        QTest::newRow("card on two lines") << u"4012 8888\n8888 1881"_s << u"8888"_s;
        QTest::newRow("iban") << u"IBAN DE89 3704 0044 0532 0130 00"_s << u"0532"_s;
        QTest::newRow("iban in one") << u"pay to GB29NWBK60161331926819 now"_s << u"NWBK"_s;
        QTest::newRow("hosting key")
            << u"token ghp_16C7e42F292c6912E7710c838347Ae178B4a"_s << u"16C7e"_s;
        QTest::newRow("cloud key") << u"AKIAIOSFODNN7EXAMPLE"_s << u"EXAMPLE"_s;
        QTest::newRow("payment key") << u"sk_live_4eC39HqLyjWDarjtT1zdp7dc"_s << u"4eC39"_s;
        QTest::newRow("web token")
            << u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.dozjgNryP4"_s << u"dozjg"_s;
        QTest::newRow("random word") << u"X-Key: q8Zt3vLw09PdKe5RbN2m end"_s << u"q8Zt3"_s;
        QTest::newRow("hash") << u"da39a3ee5e6b4b0d3255bfef95601890afd80709"_s << u"da39"_s;
        QTest::newRow("uuid") << u"id 123e4567-e89b-12d3-a456-426614174000"_s << u"e89b"_s;
        QTest::newRow("private key")
            << u"-----BEGIN RSA PRIVATE KEY-----\nMIIabc\ndef\n-----END RSA PRIVATE KEY-----"_s
            << u"MIIabc"_s;
        QTest::newRow("one-time code") << u"Your verification code is 402913."_s << u"402913"_s;
        QTest::newRow("code in halves") << u"Enter the code\n\n402 913"_s << u"402"_s;
        QTest::newRow("code with a letter")
            << u"G-402913 is your verification code"_s << u"402913"_s;
        QTest::newRow("german code") << u"Ihr Bestätigungscode lautet 4029"_s << u"4029"_s;
        QTest::newRow("password") << u"Password: hunter2 and more"_s << u"hunter2"_s;
        QTest::newRow("password below") << u"Wi-Fi password\ncorrect horse battery"_s << u"horse"_s;
        QTest::newRow("german password") << u"Passwort geheim1"_s << u"geheim1"_s;
        QTest::newRow("french password") << u"mot de passe : sésame"_s << u"sésame"_s;
        QTest::newRow("chinese password") << u"密码：芝麻开门"_s << u"芝麻"_s;
    }

    void aSecretIsLeftOut()
    {
        QFETCH(const QString, text);
        QFETCH(const QString, secret);
        QVERIFY(text.contains(secret));
        const QString kept = withoutSecrets(text.split(u'\n')).join(u'\n');
        QVERIFY2(!kept.contains(secret), qPrintable(kept));
    }

    void whatStandsAroundASecretStays()
    {
        QCOMPARE(withoutSecrets({u"Hotel"_s, u"Card 4111 1111 1111 1111 exp 12/30"_s, u"Rome"_s}),
                 QStringList({u"Hotel"_s, u"Card   exp 12/30"_s, u"Rome"_s}));
        QCOMPARE(withoutSecrets({u"Password"_s, u"hunter2"_s, u"Sign in"_s}),
                 QStringList({u"Password"_s, u""_s, u"Sign in"_s}));
    }

    void whatIsNoSecretStays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << u"The council has agreed to repair the old lighthouse"_s;
        QTest::newRow("order") << u"Order 4111 1111 1111 1112"_s;
        QTest::newRow("no iban") << u"DE88 3704 0044 0532 0130 00"_s;
        QTest::newRow("phone") << u"Call +49 30 901820"_s;
        QTest::newRow("year") << u"Budget 2024 and 2025"_s;
        QTest::newRow("path") << u"/usr/share/applications/org.example.Editor.desktop"_s;
        QTest::newRow("file") << u"screenshot-2024-10-11-at-10-22-33.png"_s;
        QTest::newRow("name") << u"RecentScreenshotsWindowController2"_s;
        QTest::newRow("long word") << u"Donaudampfschifffahrtsgesellschaft"_s;
        QTest::newRow("address") << u"https://example.org/releases/version-12/notes"_s;
        QTest::newRow("time beside a code") << u"Code review at 10:45, 12.50 a seat"_s;
        QTest::newRow("error") << u"error code"_s;
    }

    void whatIsNoSecretStays()
    {
        QFETCH(const QString, text);
        QCOMPARE(withoutSecrets({text}), QStringList{text});
    }

    void aLongPageTakesNoTime()
    {
        // Numbers in columns are the worst case for finding card numbers.
        QStringList lines;
        for (int line = 0; line < 2000; ++line)
            lines << u"1 22 333 4444 55555 666666 7777777 password code 1234"_s;
        QBENCHMARK_ONCE
        {
            QCOMPARE(withoutSecrets(lines).size(), lines.size());
        }
    }
};

VELMORA_PLAIN_TEST(SecretsTest)
#include "SecretsTest.moc"
