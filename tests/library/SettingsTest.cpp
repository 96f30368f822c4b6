/*
 * Checks the settings file byte by byte, along with the password and the cue sound paths it
 * carries. A file is a four-byte format number followed by four zero-terminated strings: the
 * password field in scrambled form, then the paths for answer check, right and wrong. Tests build
 * such files by hand, load them, and compare what save() writes back. A load has to come before a
 * save, even when there is no file yet, or nothing is written. FileFaults is used to break a save
 * at each of its file calls.
 */
#include "library/Settings.h"
#include "platform/posix/File.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace sumire;
using sumire::test::Bytes;
using sumire::test::TempDir;

namespace {

// Four bytes of format number 0, then one zero byte for each of the four empty strings.
const Bytes kFirstRun(8, 0);
// How every password hash of the program begins: argon2id at libsodium's interactive cost, 64 MiB and two
// passes. Only a fuzz build hashes cheaper, and it builds no tests.
const std::string kProgramHash = "$argon2id$v=19$m=65536,t=2,p=1$";

// A settings file: format number 0, then the strings as given, each with its zero byte.
Bytes settingsFile(const std::string& passwordField, const std::string& check = "", const std::string& right = "",
                   const std::string& wrong = "")
{
    Bytes file(4, 0);
    for (std::string field : {passwordField, check, right, wrong}) {
        field.push_back('\0');
        file.insert(file.end(), field.begin(), field.end());
    }
    return file;
}

// Works in both directions: applied to scrambled text, it gives the clear text back, so the tests
// use it to write a password field and to read one.
std::string scrambled(std::string text)
{
    Settings::scramble(text);
    return text;
}

// The password field of a saved file, unscrambled.
std::string passwordField(const Bytes& file)
{
    // The search starts behind the format number, whose bytes are zero themselves and would end
    // the field at once. The file must have at least these four bytes.
    const auto end = std::find(file.begin() + 4, file.end(), 0);
    return scrambled(std::string(file.begin() + 4, end));
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { FileFaults::reset(); }
    void TearDown() override { FileFaults::reset(); }

    // Leaves the file at m_path, so a later save in the same test replaces it.
    Settings loadFrom(const Bytes& file)
    {
        test::writeFile(m_path, file);
        Settings settings;
        settings.load(m_path);
        return settings;
    }
    // The state shared by a first run and a rejected file: no password and three empty paths.
    void expectAllEmpty(const Settings& settings)
    {
        EXPECT_FALSE(settings.hasPassword());
        for (CueSound cue : {CueSound::AnswerCheck, CueSound::Right, CueSound::Wrong}) {
            EXPECT_EQ(settings.cueSoundPath(cue), "");
        }
    }

    TempDir m_dir;
    std::string m_path = m_dir.file("SUMIRE.DAT");
};

} // namespace

TEST_F(SettingsTest, FirstRunWritesEightZeroBytes)
{
    Settings settings;
    settings.load(m_path);
    // A missing file counts as loaded, which is what allows the save below to create it.
    EXPECT_TRUE(settings.loaded());
    expectAllEmpty(settings);
    settings.save(m_path);
    EXPECT_EQ(test::readFile(m_path), kFirstRun);
}

TEST_F(SettingsTest, SaveWithoutLoadWritesNothing)
{
    Settings settings;
    // Settings that were never loaded hold only defaults; writing them could replace a good file
    // with blanks.
    settings.save(m_path);
    EXPECT_FALSE(test::fileExists(m_path));
}

TEST_F(SettingsTest, CuePathsUpTo255BytesLoadAndSaveAsStored)
{
    // The longest path the file may hold; one byte more is rejected, as the next tests show.
    const std::string longest(255, 'p');
    Settings settings = loadFrom(settingsFile("", "/snd/check.wav", longest, "/snd/不正解.wav"));
    EXPECT_EQ(settings.cueSoundPath(CueSound::AnswerCheck), "/snd/check.wav");
    EXPECT_EQ(settings.cueSoundPath(CueSound::Right), longest);
    EXPECT_EQ(settings.cueSoundPath(CueSound::Wrong), "/snd/不正解.wav");
    EXPECT_FALSE(settings.hasPassword());

    settings.save(m_path);
    EXPECT_EQ(test::readFile(m_path), settingsFile("", "/snd/check.wav", longest, "/snd/不正解.wav"));
}

TEST_F(SettingsTest, BrokenFilesLoadAsAllEmptyAndAreRewrittenInTheCurrentFormat)
{
    const std::string tooLong(256, 'p');
    Bytes foreign = settingsFile("", "/snd/a.wav");
    // Changes the format number from 0 to 1 and leaves the rest valid.
    foreign[0] = 1;
    Bytes tooLongPassword = settingsFile("", "/snd/a.wav");
    // Inserted right after the format number and before the zero byte of the empty field, which
    // makes the password field 256 bytes long.
    tooLongPassword.insert(tooLongPassword.begin() + 4, 256, 'x');
    // One bad field discards the whole file: "/snd/a.wav" is valid in the cases that contain it,
    // yet it is dropped with the rest.
    const Bytes cases[] = {
        foreign,
        settingsFile("", "/snd/a.wav", tooLong),
        settingsFile("", "/snd/a.wav", "", tooLong + "more"),
        tooLongPassword,
        // A 0xFF byte in the password field is a zero byte once unscrambled: no password holds one, and
        // saved again it would end the field early and shift the cue sounds.
        settingsFile(scrambled("$argon2id$v=19$m=65536") + "\xFF" + scrambled("xyz"), "/snd/a.wav", "/snd/b.wav"),
        Bytes{0, 0, 0},
        Bytes{},
    };
    for (const Bytes& file : cases) {
        Settings settings = loadFrom(file);
        EXPECT_TRUE(settings.loaded());
        expectAllEmpty(settings);
        settings.save(m_path);
        EXPECT_EQ(test::readFile(m_path), kFirstRun);
    }
}

TEST_F(SettingsTest, AFileCutShortGivesEmptyStringsForTheRest)
{
    Bytes file = settingsFile("", "/snd/a.wav", "/snd/b.wav");
    // The six bytes cut off are the zero byte of the empty last string, the zero byte of the
    // second path, and its ".wav". What remains ends in "/snd/b" without a terminator, and the end
    // of the file closes the string.
    file.resize(file.size() - 6);
    Settings settings = loadFrom(file);
    EXPECT_EQ(settings.cueSoundPath(CueSound::AnswerCheck), "/snd/a.wav");
    EXPECT_EQ(settings.cueSoundPath(CueSound::Right), "/snd/b");
    EXPECT_EQ(settings.cueSoundPath(CueSound::Wrong), "");
}

TEST_F(SettingsTest, CuePathsTheFileCannotHoldAreRefused)
{
    Settings settings;
    EXPECT_TRUE(settings.setCueSoundPath(CueSound::Right, std::string(255, 'p')));
    // A refused path reports false and leaves the earlier one in place, as the last line checks.
    // The limit matches the one that load() applies, so a path that was accepted can be read back.
    EXPECT_FALSE(settings.setCueSoundPath(CueSound::Right, std::string(256, 'q')));
    EXPECT_FALSE(settings.setCueSoundPath(CueSound::Right, std::string("a\0b", 3)));
    EXPECT_EQ(settings.cueSoundPath(CueSound::Right), std::string(255, 'p'));
}

TEST_F(SettingsTest, WithoutAPasswordOnlyTheEmptyEntryPasses)
{
    Settings settings;
    EXPECT_TRUE(settings.checkPassword(""));
    EXPECT_FALSE(settings.checkPassword("a"));
    EXPECT_FALSE(settings.checkPassword(" "));
}

// 250 bytes of Shift-JIS: "パスワード" (10 bytes, 0x5C as a second byte in "ソ") repeated, then ASCII.
TEST_F(SettingsTest, ADoubleBytePasswordOf250BytesIsStoredOnlyAsAHashAndVerifiesAfterReload)
{
    std::string password;
    // Each round adds 10 bytes, so the loop stops after 24 rounds at 240; the ten ASCII characters
    // below bring it to 250.
    while (password.size() < 240) {
        password += "\x83\x70\x83\x58\x83\x5C\x81\x5B\x83\x68";
    }
    password += "Pass-word!";
    ASSERT_EQ(password.size(), 250u);

    Settings settings;
    settings.load(m_path);
    ASSERT_EQ(settings.changePassword("", password, password), PasswordChange::Changed);
    settings.save(m_path);

    const Bytes file = test::readFile(m_path);
    const std::string field = passwordField(file);
    EXPECT_TRUE(field.starts_with(kProgramHash)) << field;
    // The hash has to fit the limit for a string in the file, or the next load would reject the
    // file.
    EXPECT_LT(field.size(), 255u);
    // The first ten bytes of the password must not occur anywhere in the file.
    EXPECT_EQ(std::search(file.begin(), file.end(), password.begin(), password.begin() + 10), file.end());
    // The format number takes four bytes, and the last 4 are the terminators of the password field
    // and of the three empty paths.
    EXPECT_EQ(file.size(), 4 + field.size() + 4);

    Settings reloaded;
    reloaded.load(m_path);
    EXPECT_TRUE(reloaded.checkPassword(password));
    // One byte short of the full password: the end of a long password counts as much as its
    // beginning.
    EXPECT_FALSE(reloaded.checkPassword(password.substr(0, 249)));
    EXPECT_FALSE(reloaded.checkPassword(""));

    // A file that ends right after the password's zero byte keeps the password.
    test::writeFile(m_path, Bytes(file.begin(), file.begin() + 4 + field.size() + 1));
    // The shortened file has lost the three cue strings, which load as empty.
    Settings cut;
    cut.load(m_path);
    EXPECT_TRUE(cut.checkPassword(password));
    EXPECT_EQ(cut.cueSoundPath(CueSound::AnswerCheck), "");
}

TEST_F(SettingsTest, EachResultOfChangePassword)
{
    Settings settings;
    // With no password set and nothing entered there is no change to make, and the null message
    // tells the caller to show nothing.
    EXPECT_EQ(settings.changePassword("", "", ""), PasswordChange::NothingToDo);
    EXPECT_EQ(Settings::message(PasswordChange::NothingToDo), nullptr);
    ASSERT_EQ(settings.changePassword("", "秘密", "秘密"), PasswordChange::Changed);
    EXPECT_STREQ(Settings::message(PasswordChange::Changed), "パスワードを変更しました");

    // Three empty entries are recognised before the current password is compared, so this is not
    // reported as a wrong password even though one is now set. As soon as a new password is
    // entered, the empty current one is wrong.
    EXPECT_EQ(settings.changePassword("", "", ""), PasswordChange::NothingToDo);
    EXPECT_EQ(settings.changePassword("", "x", "x"), PasswordChange::WrongPassword);
    EXPECT_EQ(settings.changePassword("秘", "x", "x"), PasswordChange::WrongPassword);
    EXPECT_STREQ(Settings::message(PasswordChange::WrongPassword),
                 "パスワードが違います。\nパスワードの変更は行われません。");
    // The current password is right here, so the comparison of the two new entries decides; it
    // tells upper from lower case.
    EXPECT_EQ(settings.changePassword("秘密", "new", "New"), PasswordChange::Mismatch);
    EXPECT_STREQ(Settings::message(PasswordChange::Mismatch),
                 "新しいパスワードが確認用と一致しません。\nパスワードの変更はキャンセルされます。");
    // None of the refused changes has touched the stored password.
    EXPECT_TRUE(settings.checkPassword("秘密"));

    // An empty new entry with an empty confirmation removes the password.
    EXPECT_EQ(settings.changePassword("秘密", "", ""), PasswordChange::Changed);
    EXPECT_FALSE(settings.hasPassword());
    EXPECT_TRUE(settings.checkPassword(""));
}

TEST_F(SettingsTest, AClearPasswordFieldOfAnOlderCopyStillVerifiesAndIsSavedHashed)
{
    // The field holds the password itself, only scrambled, in place of a hash. It still passes the
    // check, and the save below puts a hash in its place.
    Settings settings = loadFrom(settingsFile(scrambled("old"), "/snd/a.wav"));
    EXPECT_TRUE(settings.checkPassword("old"));
    EXPECT_FALSE(settings.checkPassword("OLD"));
    settings.save(m_path);
    EXPECT_TRUE(passwordField(test::readFile(m_path)).starts_with(kProgramHash));
    EXPECT_EQ(settings.cueSoundPath(CueSound::AnswerCheck), "/snd/a.wav");
}

TEST_F(SettingsTest, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile)
{
    const Bytes old = settingsFile("", "/snd/old.wav");
    Settings settings = loadFrom(old);
    ASSERT_TRUE(settings.setCueSoundPath(CueSound::Wrong, "/snd/new.wav"));
    const Bytes replaced = settingsFile("", "/snd/old.wav", "", "/snd/new.wav");

    // A first save without a fault counts the file calls that a save makes. It also proves that
    // the new content differs from the old, without which the comparison in the loop would show
    // nothing.
    FileFaults::reset();
    settings.save(m_path);
    const std::uint64_t calls = FileFaults::calls();
    ASSERT_EQ(test::readFile(m_path), replaced);

    for (std::uint64_t n = 1; n <= calls; ++n) {
        // The old file is restored before the fault is armed, so that the set-up does not use up
        // the call that is meant to fail.
        test::writeFile(m_path, old);
        FileFaults::failCall(n);
        settings.save(m_path);
        FileFaults::reset();
        EXPECT_EQ(test::readFile(m_path), old) << "call " << n;
        // Counts what is in the directory: a temporary file that was left behind would make it
        // two.
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
            ++files;
        }
        EXPECT_EQ(files, 1u) << "call " << n;
    }
}
