/*
 * Turns display time into due race frames and steps the moving obstacles and racers through them.
 * Attach keeps pointers to the course and its items, so the course must outlive the world and its
 * item list must not change.
 */
#include "race/sim/RaceWorld.h"

#include <cmath>

int32_t RaceClock::Advance(double displaySeconds) {
    if (displaySeconds > 0) accumulated_ += std::llround(displaySeconds * 1.0e6);
    int32_t due = 0;
    // The comparison is strict, so exactly 10000 stays for the next call. A display frame of 16667
    // µs gives 1 race frame and leaves 6667; the next makes 23334, gives 2 and leaves 3334.
    while (accumulated_ > kFrameMicros) {
        accumulated_ -= kFrameMicros;
        ++due;
    }
    return due;
}

void RaceWorld::Attach(const RaceCourse& course) {
    course_ = &course;
    movers_.assign(static_cast<size_t>(course.moverCount), nullptr);
    for (const RaceCourseItem& it : course.items) {
        if (it.mover >= 0) movers_[static_cast<size_t>(it.mover)] = &it;
    }
    moverX_.assign(movers_.size(), 0.0f);
    moverDir_.assign(movers_.size(), 1);
    racers_.reserve(4);
    Start();
}

void RaceWorld::Start() {
    currentFrame_ = 0;
    // Every mover number below moverCount needs an item in the course, as each pointer is followed
    // here.
    for (size_t i = 0; i < movers_.size(); ++i) {
        moverX_[i] = movers_[i]->x;
        moverDir_[i] = movers_[i]->startDir;
    }
}

void RaceWorld::StepFrame() {
    ++currentFrame_;
    for (size_t i = 0; i < movers_.size(); ++i) {
        const RaceCourseItem& m = *movers_[i];
        float x = moverX_[i] + m.step * static_cast<float>(moverDir_[i]);
        if (x < m.minX) {
            // An overshoot is cut to the limit, not reflected: 1.49 + 0.02 with maxX 1.5 gives
            // 1.5, and the next frame moves back.
            x = m.minX;
            moverDir_[i] = -moverDir_[i];
        } else if (x > m.maxX) {
            x = m.maxX;
            moverDir_[i] = -moverDir_[i];
        }
        moverX_[i] = x;
    }
    // The racers come last, so their overlap tests see the movers where they stand in this frame.
    for (RacerSim* r : racers_) r->UpdateFrame(currentFrame_, moverX_.data());
}
