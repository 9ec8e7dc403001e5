#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// The device tests are one executable; each test class registers itself here and main runs them
// all in turn.
using DeviceTestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<DeviceTestFactory> &deviceTests();

template <typename Test> struct DeviceTestRegistration {
    DeviceTestRegistration() {
        deviceTests().push_back([] { return std::make_unique<Test>(); });
    }
};

#define KX_DEVICE_TEST(TestClass) static DeviceTestRegistration<TestClass> registration##TestClass;
