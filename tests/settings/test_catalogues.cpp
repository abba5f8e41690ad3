// The shipped language catalogues: every text the program asks for is there, real, and the same
// keys exist in every language.
#include <QDomDocument>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QtTest>

namespace {

// Builds prefix-plus-number keys for each number from first to last inclusive; for example
// seq("Msg", 1, 3) gives Msg1, Msg2, Msg3, and the list is empty when last is below first.
QStringList seq(const QString &prefix, int first, int last)
{
    QStringList keys;
    for (int i = first; i <= last; ++i)
        keys << prefix + QString::number(i);
    return keys;
}

// Every section and key the program reads, in catalogue order.
const QList<QPair<QString, QStringList>> &requiredKeys()
{
    // Built once on the first call as a function-local static; gaps in the ranges, such as Msg4
    // and Msg26, are keys that are not required.
    static const QList<QPair<QString, QStringList>> table = {
        {QStringLiteral("Message"),
         seq(QStringLiteral("Msg"), 1, 3) + seq(QStringLiteral("Msg"), 5, 25) + seq(QStringLiteral("Msg"), 27, 44) +
             QStringList{"Msg49",        "MsgFJS",       "MsgRZ",        "MsgKF",        "MsgNOR",
                         "MsgNoR",       "MsgNoZ",       "Msgrepeat",    "Msgblebing",   "Msgblebing1",
                         "Msgblebing2",  "Msgblebing3",  "Msgbledelkey", "Msgblelogin",  "Msgblelogin1",
                         "Msgblemmain1", "Msgblemmain2", "Msgbleout1",   "Msgbleout2",   "MsgkeydeleteA",
                         "MsgkeysendA"}},
        {QStringLiteral("Menu"), seq(QStringLiteral("m"), 1, 10) + seq(QStringLiteral("m"), 12, 15) +
                                     QStringList{"m1501", "m1502", "m1504", "m1506"}},
        {QStringLiteral("label"),
         QStringList{"BuildingNo", "CheckOut", "ChkFS", "EndDate", "Language", "Password", "StartDate", "UserName",
                     "dataNo"} +
             seq(QStringLiteral("lb"), 0, 10) + seq(QStringLiteral("lb"), 12, 21) + seq(QStringLiteral("lb"), 24, 26) +
             seq(QStringLiteral("lb"), 33, 47) + QStringList{"lball"} + seq(QStringLiteral("lbbelOpenLock"), 1, 11) +
             seq(QStringLiteral("lbbelSend"), 1, 4) + seq(QStringLiteral("lbbelbing"), 1, 3) +
             QStringList{"lbbelbing5", "lbbelbing6"} + seq(QStringLiteral("lbbelgetkey"), 2, 5) +
             QStringList{"lbbellogin", "lbbelname", "lbchannel", "lbck", "lbpower", "lbv", "lbver", "lbxsbbj",
                         "lbzigbee"} +
             seq(QStringLiteral("lbbelrecordType"), 1, 12)},
        {QStringLiteral("bitbtn"),
         QStringList{"BlockTime", "CancelSel", "Close", "Duplicate", "NewEncode", "OK", "Query", "ShowHistory",
                     "ShowRecords", "Suspend", "bitbtn1"} +
             seq(QStringLiteral("bitbtn"), 3, 6) + seq(QStringLiteral("bitbtn"), 8, 20) + QStringList{"bitbtn22"} +
             seq(QStringLiteral("bitbtn"), 24, 29)},
        {QStringLiteral("CheckBox"), seq(QStringLiteral("CheckBox"), 1, 18) + QStringList{"RoomStaSet"}},
        {QStringLiteral("RadioButton"), seq(QStringLiteral("RadioButton"), 1, 5) +
                                            seq(QStringLiteral("RadioButton"), 7, 19) +
                                            QStringList{"RadioButton21", "RadioButton22"}},
        {QStringLiteral("Cardtype"), seq(QStringLiteral("P"), 1, 14)},
        {QStringLiteral("permission"), seq(QStringLiteral("F"), 1, 14)},
        {QStringLiteral("Title"), {"BlackList", "ElevFloorTitle", "IssueCardRec", "ModifyRoomType", "OpeningFilter",
                                   "OpeningRecords", "ShowInfo", "records"}},
        {QStringLiteral("GroupBox"), {"GroupBox1", "RoomTypeList"}},
        {QStringLiteral("TabSheet"), seq(QStringLiteral("TabSheet"), 1, 6)},
        {QStringLiteral("System"), {"comment", "Company", "WebSite"}},
        {QStringLiteral("List"), {"ContactList"}},
        {QStringLiteral("Simulator"), {"Menu", "PutCard", "TakeCard", "NewCard", "InitCard", "NoCard", "CardOn",
                                       "InitDone", "InitRefused", "CardFileFilter", "CardType", "Classic1K",
                                       "Classic4K", "Ultralight"}},
        {QStringLiteral("FirstStart"), {"Title", "Hint", "Confirm", "Mismatch", "Empty", "Created"}},
        {QStringLiteral("Extra"), {"NoGroupAddr", "RoomUnknown", "PasswordKept", "ReplaceNoCard", "NotRecorded"}},
    };
    return table;
}

// Keys named after the plain English word they stand for; only these may read as their own name.
const QSet<QString> kWordKeys = {"Language", "Password", "OK", "Close", "Duplicate"};

// A parsed catalogue. root stays null when the file cannot be opened or parsed, which is how
// callers detect a failed load.
struct Catalogue {
    QMap<QString, QString> texts;  // "section/key" -> trimmed text
    // Section/key ids seen more than once; each later occurrence overwrites the earlier text in
    // texts.
    QStringList duplicates;
    QDomElement root;
    QDomDocument doc;
};

Catalogue load(const QString &name)
{
    Catalogue c;
    // TESSAVANE_SOURCE_DIR is joined to the path at compile time, so the catalogues are read from
    // the source tree.
    QFile f(QStringLiteral(TESSAVANE_SOURCE_DIR "/resources/lang/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return c;
    if (!c.doc.setContent(&f))
        return c;
    c.root = c.doc.documentElement();
    // Only two levels are walked: each child of the root is a section and each of its children is
    // a key, and anything deeper counts only through text().
    for (QDomElement sec = c.root.firstChildElement(); !sec.isNull(); sec = sec.nextSiblingElement())
        for (QDomElement key = sec.firstChildElement(); !key.isNull(); key = key.nextSiblingElement()) {
            const QString id = sec.tagName() + QLatin1Char('/') + key.tagName();
            // A repeated id is recorded before insert overwrites it, so the last text wins.
            if (c.texts.contains(id))
                c.duplicates << id;
            c.texts.insert(id, key.text().trimmed());
        }
    return c;
}

}  // namespace

class TestCatalogues : public QObject {
    Q_OBJECT

private slots:
    void catalogue_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("languageWord");
        // languageWord is the expected label/Language text for each catalogue.
        QTest::newRow("English") << QStringLiteral("English.xml") << QStringLiteral("Language");
        QTest::newRow("Chinese") << QStringLiteral("Chinese.xml") << QStringLiteral("语言");
    }

    void catalogue()
    {
        QFETCH(QString, file);
        QFETCH(QString, languageWord);
        const Catalogue c = load(file);
        // A null root covers both a missing file and malformed XML, since load returns early in
        // either case.
        QVERIFY2(!c.root.isNull(), "catalogue missing or not well-formed");
        QCOMPARE(c.root.tagName(), QStringLiteral("Language"));
        QVERIFY2(c.duplicates.isEmpty(), qPrintable(c.duplicates.join(QLatin1Char(' '))));

        QStringList faults;
        for (const auto &[section, keys] : requiredKeys())
            for (const QString &key : keys) {
                const QString id = section + QLatin1Char('/') + key;
                // A key fails when it is absent, when it is empty after trimming, or when its text
                // equals its own name ignoring case and it is not in kWordKeys; for example OK may
                // read OK, but Msg5 may not read msg5.
                if (!c.texts.contains(id))
                    faults << id + QStringLiteral(" missing");
                else if (c.texts[id].isEmpty())
                    faults << id + QStringLiteral(" empty");
                else if (c.texts[id].compare(key, Qt::CaseInsensitive) == 0 && !kWordKeys.contains(key))
                    faults << id + QStringLiteral(" is a placeholder");
            }
        // All faults are collected first, so one run reports every problem at once.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));

        QCOMPARE(c.texts.value(QStringLiteral("label/Language")), languageWord);

        // List/ContactList must hold at least one child, and every child must be a non-empty Item.
        const QDomElement list = c.root.firstChildElement(QStringLiteral("List"))
                                     .firstChildElement(QStringLiteral("ContactList"));
        int items = 0;
        for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement(), ++items) {
            QCOMPARE(e.tagName(), QStringLiteral("Item"));
            QVERIFY(!e.text().trimmed().isEmpty());
        }
        QVERIFY(items > 0);

        // Kind names are stored as a card's kind: two kinds sharing a word could not be told apart.
        QMap<QString, QString> kinds;
        // The fourteen card kinds plus RadioButton21 must all have distinct texts, and the map
        // from text to the first id lets a clash name both keys.
        const QStringList kindKeys =
            seq(QStringLiteral("Cardtype/P"), 1, 14) << QStringLiteral("RadioButton/RadioButton21");
        for (const QString &id : kindKeys) {
            const QString word = c.texts.value(id);
            QVERIFY2(!kinds.contains(word), qPrintable(QString(id + QStringLiteral(" repeats ") + kinds.value(word))));
            kinds.insert(word, id);
        }
        // RadioButton16 and RadioButton17 must also read differently.
        QVERIFY(c.texts.value(QStringLiteral("RadioButton/RadioButton16")) !=
                c.texts.value(QStringLiteral("RadioButton/RadioButton17")));
    }

    void languagesHaveTheSameKeys()
    {
        // Compares only the sets of section/key ids, not their texts; a catalogue that fails to
        // load gives an empty set.
        const auto keys = [](const QString &file) {
            const QList<QString> ids = load(file).texts.keys();
            return QSet<QString>(ids.begin(), ids.end());
        };
        const QSet<QString> en = keys(QStringLiteral("English.xml"));
        const QSet<QString> zh = keys(QStringLiteral("Chinese.xml"));
        // The message lists the ids found in only one catalogue, one direction at a time.
        const QString diff = QStringLiteral("only English: ") + QStringList((en - zh).values()).join(QLatin1Char(' '))
                             + QStringLiteral("; only Chinese: ")
                             + QStringList((zh - en).values()).join(QLatin1Char(' '));
        QVERIFY2(en == zh, qPrintable(diff));
    }
};

QTEST_GUILESS_MAIN(TestCatalogues)
#include "test_catalogues.moc"
