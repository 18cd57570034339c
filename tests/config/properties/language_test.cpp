// The language chosen on the page "Misc": shown at once, stored by Apply,
// undone by Cancel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "tests/config/properties/properties_host.h"

namespace prv::test {
namespace {

// Runs over the program directory prepared for the tests, where the language libraries lie,
// instead of the host's empty private one.
class PropertiesLanguage : public ::testing::Test {
protected:
    // OK stores nothing without a usable address, which ApplyStoresTheChosenLibrary depends on.
    PropertiesLanguage() { host.model().settings.sEmailAddress = "ann@example.org"; }
    RecordingHost host{PRV_TEST_PROGRAM_DIR};
};

TEST_F(PropertiesLanguage, LanguagesAreListedWithEnglishFirst) {
    OpenDialog d(host);
    auto* combo = d.find<QComboBox>("comboLanguages");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "English");
    EXPECT_EQ(combo->itemText(1), "Svenska");
    // No language is stored here, and that selects English.
    EXPECT_EQ(combo->currentIndex(), 0);
}

// The stored name differs from the library's file name "swedish.so" only in case and must still
// select its row.
TEST_F(PropertiesLanguage, TheStoredLibraryIsSelectedWithoutRegardToCase) {
    host.model().settings.sLanguageDll = "SWEDISH.SO";
    OpenDialog d(host);
    EXPECT_EQ(d.find<QComboBox>("comboLanguages")->currentIndex(), 1);
}

TEST_F(PropertiesLanguage, CancelRestoresTheStoredLanguageAfterAPreview) {
    OpenDialog d(host);
    // Choosing a row translates the open dialog at once, both the window title and the controls,
    // with nothing stored yet.
    d.find<QComboBox>("comboLanguages")->setCurrentIndex(1);
    EXPECT_EQ(d.dialog->windowTitle(), "Egenskaper");
    EXPECT_EQ(d.find<QCheckBox>("chkShowHeaders")->text(), "Visa brevhuvuden");
    d.find<QPushButton>("cmdCancel")->click();
    // English has no library, so its file name is the empty string.
    EXPECT_EQ(host.library().languageFileName(), "");
    EXPECT_EQ(d.dialog->windowTitle(), "Properties");
    EXPECT_EQ(d.find<QCheckBox>("chkShowHeaders")->text(), "View headers");
    EXPECT_TRUE(host.model().settings.sLanguageDll.empty());
}

TEST_F(PropertiesLanguage, ClosingTheWindowAlsoUndoesAPreview) {
    OpenDialog d(host);
    d.dialog->showDialog();
    d.find<QComboBox>("comboLanguages")->setCurrentIndex(1);
    EXPECT_EQ(d.dialog->windowTitle(), "Egenskaper");
    // Closes the window without pressing Cancel; the preview must be undone on this path as well.
    d.dialog->close();
    EXPECT_EQ(d.dialog->windowTitle(), "Properties");
    EXPECT_EQ(host.library().languageFileName(), "");
}

TEST_F(PropertiesLanguage, ApplyStoresTheChosenLibrary) {
    OpenDialog d(host);
    d.find<QComboBox>("comboLanguages")->setCurrentIndex(1);
    d.find<QPushButton>("cmdOk")->click();
    // The file name alone is stored, without the program directory.
    EXPECT_EQ(host.model().settings.sLanguageDll.view(), "swedish.so");
    EXPECT_EQ(host.library().languageFileName(), "swedish.so");
}

TEST_F(PropertiesLanguage, ListEntriesAndMessagesAreTranslatedWhenFilled) {
    host.model().settings.sLanguageDll = "swedish.so";
    // Sets the language in the library as well as in the record, so that it is in force before the
    // dialog fills its lists.
    host.library().setLanguage("swedish.so");
    // An address that OK refuses, used to bring up a translated message.
    host.model().settings.sEmailAddress = "nobody";
    OpenDialog d(host);
    EXPECT_EQ(d.dialog->windowTitle(), "Egenskaper");
    // The escapes are the UTF-8 bytes of one Swedish letter. A hexadecimal escape runs on over
    // following hex digits, so a text where a letter from a to f comes next would have to be
    // split.
    EXPECT_EQ(d.find<QListWidget>("lstRejField")->item(0)->text(), QString::fromUtf8("fr\xC3\xA5n dessa adresser"));
    EXPECT_EQ(d.find<QListWidget>("lstDays")->item(0)->text(), QString::fromUtf8("M\xC3\xA5ndag"));
    d.find<QPushButton>("cmdOk")->click();
    EXPECT_EQ(d.prompts.messages, std::vector<std::string>{"Du m\xC3\xA5ste ange din e-postadress!"});
}

}  // namespace
}  // namespace prv::test
