// The preference store's load, recovery and save on any bytes, as the file and as a leftover temporary file.
// Promise checked: whatever was loaded saves to a file that loads back to the same state.

#include "FuzzSupport.h"

#include "engine/PreferenceStore.h"

namespace {

std::string savedBytes(engine::PreferenceStore& store) {
    fuzz::require(store.save(), "a loaded store must save");
    std::ifstream in(store.file(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// The first byte says where the rest goes: 0 the file, 1 the temporary file, 2 split between the two.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = fuzz::scratchFolder("preferences");
    if (size == 0) return 0;
    fuzz::empty(folder);
    const std::string bytes = fuzz::bytesOf(data + 1, size - 1);
    const std::filesystem::path file = folder / "preferences.xml";
    switch (data[0] % 3) {
    case 0: fuzz::writeFile(file, bytes); break;
    case 1: fuzz::writeFile(folder / "preferences.xml.tmp", bytes); break;
    default:
        fuzz::writeFile(file, bytes.substr(0, bytes.size() / 2));
        fuzz::writeFile(folder / "preferences.xml.tmp", bytes.substr(bytes.size() / 2));
        break;
    }

    // The stores live across inputs, as their writer threads are slow to start under the sanitizers.
    static engine::PreferenceStore store(file);
    static engine::PreferenceStore again(file);
    store.load();
    store.getInt("KanjiId_4001_Renshu");
    store.getFloat("YomiBestTime");
    store.getString("name");
    const std::string first = savedBytes(store);

    again.load();
    fuzz::require(!again.dirty(), "a saved file must load whole");
    fuzz::require(savedBytes(again) == first, "a saved file must load back to the same state");
    return 0;
}
