/*
 * Exercises the XML settings and catalogue layer and the date pattern helper against files in a
 * temporary home. The TMyXml tests open a single file directly: reading an absent key leaves the
 * file alone, and a later write saves the whole document, including keys that earlier reads
 * created. The Settings and Session tests cover start-up, where bad config files are refused and
 * left unchanged, the language list is rebuilt from the lang folder, and a failed language switch
 * keeps the old choice. The date tests check formatting and strict parsing round trips.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "core/date_pattern.h"
#include "settings/my_xml.h"
#include "settings/settings.h"
#include "support/temp_home.h"

class TestSettings : public QObject {
    Q_OBJECT

private:
    // A file that cannot be opened reads as an empty array.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private Q_SLOTS:
    void missingKeyReadsEmptyAndIsSavedByNextWrite()
    {
        TempHome home;
        home.write(QStringLiteral("lang/Test.xml"),
                   "<?xml version=\"1.0\"?><Language><Message><Msg1>one</Msg1></Message><label/></Language>");
        // The third argument true opens the file under lang/, while false opens it directly in the
        // home, as the paths read back here show.
        auto x = TMyXml::Create(home.path(), QStringLiteral("Test.xml"), true);
        QVERIFY(x.ok());
        // An absent key reads as empty and leaves the file on disk unchanged, yet the empty Msg99
        // node is saved by the next write.
        QCOMPARE(x.value()->GetXmlText("Message", "Msg99"), QString());
        QVERIFY(!read(home.file("lang/Test.xml")).contains("Msg99"));
        QVERIFY(x.value()->SetXmlText("label", "lb0", "Building"));
        const QByteArray saved = read(home.file("lang/Test.xml"));
        QVERIFY(saved.contains("<Msg99/>"));
        QVERIFY(saved.contains("<lb0>Building</lb0>"));
    }

    void namesAreCaseSensitiveAndMissingSectionIsEmpty()
    {
        TempHome home;
        // The section is named in lower case here, so looking up Message or msg1 misses.
        home.write(QStringLiteral("lang/Test.xml"), "<Language><message><Msg1>lower</Msg1></message></Language>");
        auto x = TMyXml::Create(home.path(), QStringLiteral("Test.xml"), true);
        QVERIFY(x.ok());
        QCOMPARE(x.value()->GetXmlText("Message", "Msg1"), QString());
        QCOMPARE(x.value()->GetXmlText("message", "msg1"), QString());
        QCOMPARE(x.value()->GetXmlText("message", "Msg1"), QStringLiteral("lower"));
        // A whole missing section reads as empty and is created by the next write.
        QVERIFY(x.value()->SetXmlText("Title", "BlackList", "Register"));
        // Reopening from disk proves that the write created the Title section in the file.
        auto again = TMyXml::Create(home.path(), QStringLiteral("Test.xml"), true);
        QCOMPARE(again.value()->GetXmlText("Title", "BlackList"), QStringLiteral("Register"));
    }

    void valuesTrimmedOnReadAndWriteListsNot()
    {
        TempHome home;
        // An empty section name addresses keys directly under the root, whatever the root element
        // is called, here Whatever.
        auto x = TMyXml::Create(home.path(), QStringLiteral("config.xml"), false);
        QVERIFY(x.ok());
        // Whitespace is trimmed on write, and on read for DateFormat even across CR LF. List items
        // keep their spaces, and every child is returned whatever its tag, a and Item alike.
        QVERIFY(x.value()->SetXmlText({}, "CheckOutTime", " \t12:00 \n"));
        QVERIFY(read(home.file("config.xml")).contains("<CheckOutTime>12:00</CheckOutTime>"));
        home.write(QStringLiteral("config.xml"),
                   "<Whatever><DateFormat>\n  yyyy-mm-dd \r\n</DateFormat><LangList><a> x </a><Item>y</Item></LangList>"
                   "</Whatever>");
        auto y = TMyXml::Create(home.path(), QStringLiteral("config.xml"), false);
        QCOMPARE(y.value()->GetXmlText({}, "DateFormat"), QStringLiteral("yyyy-mm-dd"));
        QCOMPARE(y.value()->GetXmlList({}, "LangList"), QStringList({" x ", "y"}));
        QVERIFY(y.value()->DelXmlList({}, "LangList"));
        QVERIFY(y.value()->AddXmlList({}, "LangList", {"A", "B"}));
        // Rewritten list entries are all tagged Item and indented four spaces inside LangList.
        QVERIFY(read(home.file("config.xml")).contains("<LangList>\n    <Item>A</Item>\n    <Item>B</Item>"));
    }

    void badFilesAreRefusedAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("contents");
        // A null array stands for no file at all, which differs from an empty file.
        QTest::newRow("malformed") << QByteArray("<Config><DateFormat>yyyy</Config>");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("missing") << QByteArray();
    }
    void badFilesAreRefusedAndLeftAlone()
    {
        QFETCH(QByteArray, contents);
        TempHome home;
        if (contents.isNull())
            QFile::remove(home.file("config.xml"));
        else
            home.write("config.xml", contents);
        Session s(home.path(), home.clock, home.random);
        const Outcome o = s.start();
        QVERIFY(!o.ok);
        // All three cases give the same fixed text, and the config file is neither rewritten nor
        // created.
        QCOMPARE(o.text(nullptr), QStringLiteral("Load xml file error!"));
        if (contents.isNull())
            QVERIFY(!QFile::exists(home.file("config.xml")));
        else
            QCOMPARE(read(home.file("config.xml")), contents);
    }

    void languageListIsRebuiltAndDefaultRepaired()
    {
        TempHome home;
        // Empties lang and then leaves one valid catalogue, Deutsch.old.xml, among decoys: a text
        // file, an upper-case .XML extension and a directory named folder.xml.
        for (const QFileInfo &fi : QDir(home.file("lang")).entryInfoList(QDir::Files))
            QFile::remove(fi.filePath());
        home.write("lang/Deutsch.old.xml", "<Language><label><Language>Sprache</Language></label></Language>");
        home.write("lang/notes.txt", "not a catalogue");
        home.write("lang/Aaa.XML", "<Language/>");  // opened as Aaa.xml, which is not there
        QDir().mkpath(home.file("lang/folder.xml"));
        // The unknown default is replaced by the only listed language and saved back as
        // DefaultLang.
        home.setSetting("DefaultLang", "Klingon");
        Settings st(home.path());
        QVERIFY(st.start().ok);
        // The list entry is the file name without its final .xml, so the inner dot stays.
        QCOMPARE(st.settings()->GetXmlList({}, "LangList"), QStringList({"Deutsch.old"}));
        QCOMPARE(st.value("DefaultLang"), QStringLiteral("Deutsch.old"));
        QCOMPARE(st.currentLanguage(), QStringLiteral("Deutsch.old"));
        QCOMPARE(st.text("label", "Language"), QStringLiteral("Sprache"));
    }

    void noCatalogueStopsStart()
    {
        TempHome home;
        QDir(home.file("lang")).removeRecursively();
        Session s(home.path(), home.clock, home.random);
        const Outcome o = s.start();
        QVERIFY(!o.ok);
        QCOMPARE(o.text(nullptr), QStringLiteral("Language file was not found!"));
    }

    void changeLanguageStoresChoiceAndKeepsOldOnFailure()
    {
        TempHome home;
        // ChangeLanguage takes the name without .xml, here Second for Second.xml.
        home.write("lang/Second.xml", "<Language><label><Language>Second</Language></label></Language>");
        Settings st(home.path());
        QVERIFY(st.start().ok);
        QVERIFY(st.ChangeLanguage("Second").ok);
        QCOMPARE(st.text("label", "Language"), QStringLiteral("Second"));
        QCOMPARE(st.value("DefaultLang"), QStringLiteral("Second"));
        // A failed switch keeps both the loaded catalogue and the stored choice.
        QVERIFY(!st.ChangeLanguage("Missing").ok);
        QCOMPARE(st.currentLanguage(), QStringLiteral("Second"));
        QCOMPARE(st.value("DefaultLang"), QStringLiteral("Second"));
    }

    void datePatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // Patterns use nn for minutes, and the letters work in either case.
        QTest::newRow("iso") << "yyyy-mm-dd hh:nn:ss" << "2026-03-07 09:05:01";
        QTest::newRow("dotted") << "dd.mm.yyyy" << "07.03.2026";
        QTest::newRow("short year") << "yy/mm/dd" << "26/03/07";
        QTest::newRow("upper case letters") << "YYYY-MM-DD" << "2026-03-07";
    }
    void datePatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        const QDateTime t(QDate(2026, 3, 7), QTime(9, 5, 1));
        QCOMPARE(DatePattern::format(t, pattern), text);
        // The text is parsed back and formatted again, so for yy only the two year digits have to
        // survive the round trip.
        const QDateTime back = DatePattern::parse(text, pattern);
        QVERIFY(back.isValid());
        QCOMPARE(DatePattern::format(back, pattern), text);
        // Trailing characters and an impossible date such as 30 February both make parse return an
        // invalid value.
        QVERIFY(!DatePattern::parse(text + "x", pattern).isValid());
        QVERIFY(!DatePattern::parse(QStringLiteral("2026-02-30"), QStringLiteral("yyyy-mm-dd")).isValid());
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
