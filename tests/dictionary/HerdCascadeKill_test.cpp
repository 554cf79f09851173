// An animal deleted through the relation manager on the generated herd — the
// delete cascading over its calvings, calves, cycles, weighings, phase
// records, notes, classifications and the rest — killed mid-way while a
// second process writes the same herd: after recovery every file holds all of
// the delete or none of it, and every write the second process was told had
// succeeded is there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/herd/HerdGenerator.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "tests/support/DataSetFolderTest.h"

namespace {

using namespace dict;

class HerdCascadeKill : public testsupport::DataSetFolderTest {
  protected:
    void TearDown() override {
        storage::testing::setCommitHook(nullptr);
        KillFileManagers();
        DataSetFolderTest::TearDown();
    }

    // The animal file and every file an animal's delete cascades into, at any depth.
    static std::vector<int> cascadeFiles() {
        std::vector<int> files = {file::ZTC10};
        for (std::size_t i = 0; i < files.size(); ++i)
            for (const auto& rel : relations())
                if (rel.parent == files[i] && rel.onDelete == RelationMode::Cascade &&
                    !fileAt(rel.child).declaration->physicalName.empty() &&
                    std::find(files.begin(), files.end(), rel.child) == files.end())
                    files.push_back(rel.child);
        return files;
    }
    static std::map<int, long> counts(const std::vector<int>& files) {
        std::map<int, long> out;
        for (int f : files) {
            FileAccessClass& a = access(f);
            out[f] = a.UseFile() ? -1 : a.File()->records();
        }
        return out;
    }
    static bool animalThere(std::uint32_t number) {
        C10().ANIMALNUMBER = number;
        return Access::ZTC10().TryFetch(0) == 0;
    }
    static void deleteAnimal(std::uint32_t number) {
        C10().ANIMALNUMBER = number;
        if (Access::ZTC10().TryFetch(0) == 0) Relate::ZTC10().Delete(false);
    }
    // What deleting `victim` takes from each file, found on a copy of the folder.
    std::map<int, long> removals(std::uint32_t victim, const std::vector<int>& files) {
        KillFileManagers();
        const std::filesystem::path scratch = folder_.string() + "-scratch";
        std::filesystem::remove_all(scratch);
        std::filesystem::copy(folder_, scratch, std::filesystem::copy_options::recursive);
        rt::setCurrentFolder(scratch);
        const auto before = counts(files);
        deleteAnimal(victim);
        const auto after = counts(files);
        KillFileManagers();
        rt::setCurrentFolder(folder_);
        std::filesystem::remove_all(scratch);
        std::map<int, long> out;
        for (int f : files) out[f] = before.at(f) - after.at(f);
        return out;
    }
    static int exitOf(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

// The second process: notes of its own animal and that animal's name,
// each write acknowledged on `acks` once it returned success, until a byte
// arrives on `stop`.
struct Ack {
    std::uint32_t kind;  // 1 a note added, 2 the name written
    std::uint32_t sequence;
};

std::string writerName(std::uint32_t sequence) {
    char name[16];
    std::snprintf(name, sizeof name, "W%u", sequence);
    return name;
}

[[noreturn]] void secondWriter(std::uint32_t animal, std::uint32_t firstSequence, int stop, int acks) {
    ::fcntl(stop, F_SETFL, O_NONBLOCK);
    for (std::uint32_t sequence = firstSequence;; ++sequence) {
        char byte;
        if (::read(stop, &byte, 1) == 1) ::_exit(0);
        Access::ZTC13().ClearBuffer();
        C13().ANIMALNUMBER = animal;
        C13().NOTEDATE = static_cast<std::int32_t>(sequence);
        C13().REMARKS = "second writer";
        if (Access::ZTC13().Insert() == 0) {
            const Ack ack{1, sequence};
            if (::write(acks, &ack, sizeof ack) != sizeof ack) ::_exit(2);
        }
        C10().ANIMALNUMBER = animal;
        if (Access::ZTC10().TryFetch(0) == 0) {
            C10().NAME = writerName(sequence);
            if (Access::ZTC10().Update() == 0) {
                const Ack ack{2, sequence};
                if (::write(acks, &ack, sizeof ack) != sizeof ack) ::_exit(2);
            }
        }
    }
}

TEST_F(HerdCascadeKill, AnimalDeleteKilledMidWayWithASecondWriter) {
    const herd::HerdSummary summary = herd::generateHerd(folder_, 300, 4, 5);
    const std::vector<int> files = cascadeFiles();
    const std::uint32_t writerAnimal = summary.animals;  // the youngest: never a victim
    // A step of the commit to die at (the commit point comes after step 90),
    // or 0: killed from outside at a random moment.
    struct Round {
        int step;
        bool deleted;  // what the files must show (random kills: either)
    };
    const Round rounds[] = {{2, false}, {3, false}, {10, false}, {11, false}, {90, false}, {91, true},
                            {0, false}, {0, false}, {0, false},  {0, false},  {0, false},  {0, false}};
    std::mt19937 random(11);
    std::uint32_t victim = 0;
    for (std::size_t r = 0; r < std::size(rounds); ++r) {
        const Round& round = rounds[r];
        SCOPED_TRACE("round " + std::to_string(r) + ", step " + std::to_string(round.step));
        // The next founder cow whose delete reaches into several files.
        std::map<int, long> removed;
        for (;;) {
            ++victim;
            ASSERT_LT(victim, writerAnimal);
            removed = removals(victim, files);
            int reached = 0;
            for (const auto& [file, n] : removed) reached += n > 0;
            if (reached >= 5) break;
        }
        const auto before = counts(files);
        KillFileManagers();  // the children open the files on their own

        int stop[2], acks[2];
        ASSERT_EQ(::pipe(stop), 0);
        ASSERT_EQ(::pipe(acks), 0);
        const pid_t writer = ::fork();
        if (writer == 0)
            secondWriter(writerAnimal, 1000000 + 10000 * static_cast<std::uint32_t>(r), stop[0], acks[1]);
        ::close(acks[1]);
        // The second writer is under way before the delete starts.
        std::vector<Ack> acknowledged(1);
        ASSERT_EQ(::read(acks[0], &acknowledged[0], sizeof(Ack)), static_cast<ssize_t>(sizeof(Ack)));
        const pid_t deleter = ::fork();
        if (deleter == 0) {
            const int step = round.step;
            storage::testing::setCommitHook([step](int s) {
                if (s == step) ::kill(::getpid(), SIGKILL);
            });
            deleteAnimal(victim);
            ::_exit(0);
        }
        if (round.step == 0) {
            ::usleep(1000 + random() % 25000);
            ::kill(deleter, SIGKILL);
        }
        const int deleterEnd = exitOf(deleter);
        if (round.step != 0) {
            EXPECT_EQ(deleterEnd, 128 + SIGKILL);  // the step was reached
        }
        ::usleep(2000);  // the second writer goes on after the kill
        ASSERT_EQ(::write(stop[1], "x", 1), 1);
        EXPECT_EQ(exitOf(writer), 0);
        for (Ack ack; ::read(acks[0], &ack, sizeof ack) == sizeof ack;) acknowledged.push_back(ack);
        for (int fd : {stop[0], stop[1], acks[0]}) ::close(fd);

        // The first open recovers; then every file shows all of the delete or none of it.
        const auto after = counts(files);
        const bool deleted = !animalThere(victim);
        if (round.step != 0) {
            EXPECT_EQ(deleted, round.deleted);
        }
        long notesAdded = 0;
        std::uint32_t lastName = 0;
        for (const Ack& ack : acknowledged) {
            if (ack.kind == 1) ++notesAdded;
            if (ack.kind == 2) lastName = ack.sequence;
        }
        for (int f : files) {
            const long expected =
                before.at(f) - (deleted ? removed.at(f) : 0) + (f == file::ZTC13 ? notesAdded : 0);
            EXPECT_EQ(after.at(f), expected) << fileAt(f).label() << (deleted ? " (deleted)" : " (kept)");
        }
        // Every acknowledged write of the second process is there.
        for (const Ack& ack : acknowledged) {
            if (ack.kind != 1) continue;
            C13().ANIMALNUMBER = writerAnimal;
            C13().NOTEDATE = static_cast<std::int32_t>(ack.sequence);
            EXPECT_EQ(Access::ZTC13().TryFetch(0), 0) << "note " << ack.sequence;
        }
        ASSERT_TRUE(animalThere(writerAnimal));
        if (lastName) {
            EXPECT_EQ(C10().NAME.clipped(), writerName(lastName));
        }
    }
    // A journal whose writer died before any database committed is cleared
    // away by the next transaction.
    KillFileManagers();
    for (++victim; !animalThere(victim);) ++victim;
    deleteAnimal(victim);
    EXPECT_FALSE(animalThere(victim));
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        const auto extension = entry.path().extension();
        EXPECT_TRUE(extension != ".tpj" && extension != ".tpw") << entry.path().filename();
    }
}

}  // namespace
