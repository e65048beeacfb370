#pragma once
// Window sizing for tests that run the program with its main window: the
// back buffer and the toolkit take a client size only after the resize
// message has gone through the frame loop.
#include <cstdint>

#include <gtest/gtest.h>

class QelTestEngine;

// Sizes the main window's client area and steps until the toolkit's root
// view has taken the size (at most 10 frames).
::testing::AssertionResult qelTestResizeClient(QelTestEngine& engine, int32_t width, int32_t height);
