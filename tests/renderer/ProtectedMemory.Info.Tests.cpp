/*
 * Checks the catalogue of document kinds and the file name and folder rules built on it, with a
 * fresh TPMInfo in each test. The first tests work on fixed codes and on names given as plain
 * strings, which need no file behind them. The last three fill a temporary folder with empty files
 * through TFolder and query it, so the answers there come from names alone. The tests share
 * nothing but the constant Receipt41, so their order does not matter.
 */
#include "ProtectedMemory.Info.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ProtectedMemory::Info;
using T = TPMDocumentType;

namespace {

// A folder of empty files and subfolders.
class TFolder
{
public:
    // EXPECT and not ASSERT, because a failing ASSERT returns from the function, which gtest
    // cannot do in a constructor.
    explicit TFolder(std::initializer_list<const char*> files, std::initializer_list<const char*> folders = {})
    {
        for (const char* name : files) {
            // Opening for writing is what creates the empty file; QFile closes it at the end of
            // the pass.
            QFile file(FDir.filePath(QString::fromUtf8(name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        for (const char* name : folders)
            EXPECT_TRUE(QDir(FDir.path()).mkdir(QString::fromUtf8(name)));
    }

    QString Path() const { return FDir.path(); }
    QString File(const char* name) const { return FDir.filePath(QString::fromUtf8(name)); }

private:
    // Removes the folder from disk when the object dies, so paths taken from Path() or File() are
    // of use only while the TFolder lives.
    QTemporaryDir FDir;
};

const char* const Receipt41 = "00000041_2024-03-05_07-08-09-010.PR";

} // namespace

TEST(PMInfo, CatalogueHoldsTheNineKindsInOrder)
{
    const TPMInfo info;
    // ASSERT ends the test here on a wrong size, since the lines below index up to item 8.
    ASSERT_EQ(info.Items().size(), 9u);
    const TPMDocumentInfo& receipt = info.Items()[2];
    EXPECT_EQ(receipt.Type(), T::Receipt);
    EXPECT_EQ(receipt.ContentName(), "paragon");
    EXPECT_EQ(receipt.FileExt(), ".PR");
    EXPECT_EQ(receipt.GetName(), "Paragon");
    EXPECT_EQ(receipt.GetIntType(), 2);
    EXPECT_EQ(info.Items()[0].GetIntType(), 0);
    EXPECT_EQ(info.Items()[0].FileExt(), ".JPK");
    // Item 2 has code 2 and item 8 has 128, one bit each, while item 0 has no bit. Single bits are
    // what lets codes be added up into the masks tested below.
    EXPECT_EQ(info.Items()[8].GetIntType(), 128);
    EXPECT_EQ(info.Items()[8].GetName(), "Zdarzenie");
}

TEST(PMInfo, LookupsAnswerTheKindOrTheirFallback)
{
    TPMInfo info;
    EXPECT_EQ(info.GetByFileExt(".FK")->Type(), T::Invoice);
    // The extension must match in case too. A miss is nullptr, so the result may be dereferenced
    // without a check only for a kind the catalogue holds.
    EXPECT_EQ(info.GetByFileExt(".fk"), nullptr);
    EXPECT_EQ(info.GetByContentName("rapDob")->Type(), T::DailyReport);
    EXPECT_EQ(info.GetByContentName("RAPDOB"), nullptr);
    EXPECT_EQ(info.GetIntTypeByFileExt(".WN"), 64);
    // The fallback 0 is also the code of item 0 (.JPK), so 0 by itself does not tell a miss from
    // that kind.
    EXPECT_EQ(info.GetIntTypeByFileExt(".XX"), 0);
    EXPECT_EQ(info.GetIntTypeByContentName("faAnul"), 16);
    EXPECT_EQ(info.GetNameByFileExt(".PA"), "Paragon anulowany");
    // 3 is 1 + 2, two bits at once, so it is no kind's code and the name is empty; 33 = 32 + 1
    // below is Unknown for the same reason.
    EXPECT_EQ(info.GetNameByIntType(3), "");
    EXPECT_EQ(info.GetFileExtByIntType(1), ".RF");
    EXPECT_EQ(info.GetFileExtByType(T::Event), ".ZE");
    EXPECT_EQ(info.GetContentNameByType(T::NonFiscalPrintout), "wydrNiefisk");
    EXPECT_EQ(info.IntTypeToType(32), T::DailyReport);
    EXPECT_EQ(info.IntTypeToType(33), T::Unknown);
    EXPECT_EQ(info.TypeToIntType(T::CancelledReceipt), 4);
    EXPECT_EQ(info.GetIntMaskForAll(), 255);
    // 30 = 2 + 4 + 8 + 16, whereas the mask for all is the eight bits from 1 to 128.
    EXPECT_EQ(info.GetIntMaskForSale(), 30);
    // 6 = 2 + 4 gives Receipt and CancelledReceipt. Unknown has no bit to ask for, and is in the
    // set even for mask 0.
    EXPECT_EQ(info.IntMaskToTypes(6), (TPMDocumentTypes { T::Unknown, T::Receipt, T::CancelledReceipt }));
    EXPECT_EQ(info.IntMaskToTypes(0), (TPMDocumentTypes { T::Unknown }));
    info.UpdateNames();
    EXPECT_EQ(info.GetByType(T::FiscalReport)->GetName(), "Raport fiskalny");
}

TEST(PMInfo, FileNamesByTheirExtensionsAndCase)
{
    const TPMInfo info;
    EXPECT_EQ(info.GetTypeByFileName("/a/00000001_x.PR"), T::Receipt);
    // The kind needs the exact case, while IsProtectedMemoryFile below accepts the same lower-case
    // extension.
    EXPECT_EQ(info.GetTypeByFileName("/a/00000001_x.pr"), T::Unknown);
    EXPECT_EQ(info.GetTypeByFileName("/a.PR/plik"), T::Unknown);
    EXPECT_TRUE(info.IsProtectedMemoryFile("x.pr"));
    EXPECT_TRUE(info.IsProtectedMemoryFile("x.PR.printout"));
    EXPECT_TRUE(info.IsProtectedMemoryFile("x.JWS"));
    EXPECT_FALSE(info.IsProtectedMemoryFile("x.txt"));
    EXPECT_TRUE(TPMInfo::IsJPKFileName("x.JPK"));
    EXPECT_TRUE(TPMInfo::IsJPKFileName("x.printout"));
    EXPECT_FALSE(TPMInfo::IsJPKFileName("x.PRINTOUT"));
    // The suffix goes after the whole name and .PR stays, so a companion sorts directly behind its
    // document.
    EXPECT_EQ(TPMInfo::GetReceiptJWSFileName("a.PR"), "a.PR.JWS");
    EXPECT_EQ(TPMInfo::GetPrintoutFileName("a.PR"), "a.PR.PRINTOUT");
    EXPECT_EQ(TPMInfo::GetMetaDataFileName("a.PR"), "a.PR.METADATA");
}

TEST(PMInfo, ParsesNumberDateTimeAndKindOfADocumentName)
{
    const TPMInfo info;
    // The starting values differ from the expected results, so an output left unwritten would
    // show.
    qint64 number = -1;
    T type = T::Event;
    TDateTime dateTime = -1;
    info.ParsePMDocFileName(QStringLiteral("/karta/DATA/") + Receipt41, number, type, dateTime);
    EXPECT_EQ(number, 41);
    EXPECT_EQ(type, T::Receipt);
    TDateTime date = 0;
    TDateTime time = 0;
    ASSERT_TRUE(Common::Conversions::TryEncodeDate(2024, 3, 5, date));
    ASSERT_TRUE(Common::Conversions::TryEncodeTime(7, 8, 9, 10, time));
    EXPECT_DOUBLE_EQ(dateTime, date + time);

    // Not a number: 0, the rest still read; a lower-case extension is a kind.
    info.ParsePMDocFileName(QStringLiteral("0000004X_2024-03-05_07-08-09-010.pr"), number, type, dateTime);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(type, T::Receipt);
    EXPECT_DOUBLE_EQ(dateTime, date + time);
    // 30 February and hour 25 do not exist, so the date value is 0 while the number is still read.
    // The variables carry the last results, which proves that 0 is written.
    info.ParsePMDocFileName(QStringLiteral("00000007_2024-02-30_25-08-09-010.ABC"), number, type, dateTime);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(type, T::Unknown);
    EXPECT_EQ(dateTime, 0);
}

TEST(PMInfo, DirectoriesAndMemoryCards)
{
    const TPMInfo info;
    const TFolder empty({});
    EXPECT_FALSE(info.IsProtectedMemoryDirectory(empty.Path()));
    // Neither a companion with a lower-case suffix nor a subfolder spoils the folder.
    const TFolder documents({ Receipt41, "00000041_2024-03-05_07-08-09-010.PR.jws" }, { "inny" });
    EXPECT_TRUE(info.IsProtectedMemoryDirectory(documents.Path()));
    // One foreign file is enough to refuse a folder that also holds a document.
    const TFolder mixed({ Receipt41, "notatka.txt" });
    EXPECT_FALSE(info.IsProtectedMemoryDirectory(mixed.Path()));
    const TFolder card({ "par.txt" }, { "Data" });
    EXPECT_TRUE(info.IsProtectedMemoryCard(card.Path()));
    const TFolder notCard({ "PAR.TXT" }, { "DANE" });
    EXPECT_FALSE(info.IsProtectedMemoryCard(notCard.Path()));
}

TEST(PMInfo, FindsADocumentByNumberOnlyAsTheFirstFileOfThatNumber)
{
    const TPMInfo info;
    // Number 42 has just a .ZE file and 43 a lower-case .pr, and neither counts as a document
    // here. For 41 the .PR file sorts before its .PR.JWS, so it is the first file of the number.
    const TFolder folder({ Receipt41, "00000041_2024-03-05_07-08-09-010.PR.JWS", "00000042_2024-03-05_07-09-00-000.ZE",
        "00000043_2024-03-05_07-10-00-000.pr", "00000040_2024-03-05_07-00-00-000.PR.JWS",
        "00000040_2024-03-05_07-00-00-000.XX" });
    EXPECT_EQ(info.FindDocFileByNumber(folder.Path(), 41), folder.File(Receipt41));
    EXPECT_EQ(info.FindDocFileByNumber(folder.Path(), 42), "");
    EXPECT_EQ(info.FindDocFileByNumber(folder.Path(), 43), "");
    // Its first file by name is a companion, so number 40 is not found.
    EXPECT_EQ(info.FindDocFileByNumber(folder.Path(), 40), "");
    EXPECT_EQ(info.FindDocFileByNumber(folder.Path(), 44), "");
}

TEST(PMInfo, PreviousDocumentSkipsNumbersWithoutADocument)
{
    const TPMInfo info;
    const TFolder folder({ "00000003_2024-01-01_00-00-00-000.FK", Receipt41, "00000042_2024-03-05_07-09-00-000.ZE",
        "00000043_2024-03-05_07-10-00-000.pr", "00000050_2024-03-05_07-11-00-000.PR",
        "000000500_2024-03-05_07-12-00-000.RD", "00000000_2024-01-01_00-00-00-000.RD",
        "123456789_2024-01-01_00-00-00-000.FK" });
    // Going down from 50, numbers 49 to 44 have no file, 43 is a .pr and 42 a .ZE, so 41 is the
    // answer.
    EXPECT_EQ(info.GetPrevDocFileName(folder.File("00000050_2024-03-05_07-11-00-000.PR")), folder.File(Receipt41));
    EXPECT_EQ(info.GetPrevDocFileName(folder.File(Receipt41)), folder.File("00000003_2024-01-01_00-00-00-000.FK"));
    // Below 3 the search tries 2 and 1 and gives up, although the folder holds a file with number
    // 0.
    EXPECT_EQ(info.GetPrevDocFileName(folder.File("00000003_2024-01-01_00-00-00-000.FK")), "");
    // Document 1 looks for number 0 only.
    EXPECT_EQ(info.GetPrevDocFileName(folder.File("00000001_2024-01-01_00-00-00-000.PR")),
        folder.File("00000000_2024-01-01_00-00-00-000.RD"));
    // "000000500_..." sorts before "00000050_..." and starts with the text of
    // number 50, so a search for "00000050*" meets it first.
    EXPECT_EQ(info.GetPrevDocFileName(folder.File("00000051_2024-03-05_07-12-00-000.PR")),
        folder.File("000000500_2024-03-05_07-12-00-000.RD"));
    // Number 12345678, the first eight digits of a longer name, found without
    // trying each of the 87 million numbers above it.
    EXPECT_EQ(info.GetPrevDocFileName(folder.File("999999999_2024-03-05_07-12-00-000.PR")),
        folder.File("123456789_2024-01-01_00-00-00-000.FK"));
}
