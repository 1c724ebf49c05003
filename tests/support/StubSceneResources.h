#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace testing_support {

// A temporary resource folder: the app's real resources, with only the named real scenes and empty stand-ins
// for the scenes a screen leads to, so that a test sees their load requests without running those screens.
class StubSceneResources {
public:
    StubSceneResources(const std::vector<std::string>& realScenes, const std::vector<std::string>& stubScenes,
                       const std::string& prefix) {
        static std::atomic<int> counter{0};
        const std::filesystem::path real = KANJI_RESOURCE_DIR;
        folder_ = std::filesystem::temp_directory_path() /
                  (prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "Scenes");
        for (const auto& entry : std::filesystem::directory_iterator(real))
            if (entry.path().filename() != "Scenes")
                std::filesystem::create_symlink(entry.path(), folder_ / entry.path().filename());
        for (const auto& scene : realScenes)
            std::filesystem::create_symlink(real / "Scenes" / (scene + ".xml"), folder_ / "Scenes" / (scene + ".xml"));
        for (const auto& scene : stubScenes)
            std::ofstream(folder_ / "Scenes" / (scene + ".xml"))
                << "<?xml version=\"1.0\"?><scene name=\"" << scene << "\"></scene>\n";
    }
    ~StubSceneResources() {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    StubSceneResources(const StubSceneResources&) = delete;
    StubSceneResources& operator=(const StubSceneResources&) = delete;
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

} // namespace testing_support
