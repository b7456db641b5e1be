#pragma once

// Keeps a view's after-scroll handler away while its cursor moves for work of its own: the moves
// load nothing that follows the view.
#include "platform/dataset/ClientDataSet.h"

#include <functional>
#include <utility>

namespace dataset {

class SemAfterScroll {
public:
    explicit SemAfterScroll(ClientDataSet& view)
        : mView(view)
        , mHandler(std::exchange(view.afterScroll, nullptr)) {}
    ~SemAfterScroll() { mView.afterScroll = std::move(mHandler); }
    SemAfterScroll(const SemAfterScroll&) = delete;
    SemAfterScroll& operator=(const SemAfterScroll&) = delete;

private:
    ClientDataSet& mView;
    std::function<void(ClientDataSet&)> mHandler;
};

} // namespace dataset
