#pragma once

namespace sumire::test {

// An SQLite file layer over the default one whose writes and syncs fail while told to, as a full or failing
// disk makes them. Registered under kName at the first call of install().
class FaultyVfs {
public:
    static constexpr const char* kName = "sumire-faulty";

    static void install();
    static void setFailing(bool failing);
};

} // namespace sumire::test
