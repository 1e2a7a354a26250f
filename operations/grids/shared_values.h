// SharedValues: the node values of a grid held in memory, shared by the copies of their
// transformation. A copy refers to the same values instead of copying them, so that the copies of
// an operation (one per worker thread of a data-file run) cost no memory for their grids; reading
// them from several threads at once is safe. A change through a copy that shares its values
// gives that copy values of its own first (copy on write), so no copy ever sees another's change.
// Writes are made while a grid is loaded, before it is shared.
#ifndef ORVEX_OPERATIONS_GRIDS_SHARED_VALUES_H
#define ORVEX_OPERATIONS_GRIDS_SHARED_VALUES_H

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

template <typename T>
class SharedValues {
  public:
    using value_type = T;
    using iterator = const T*;
    using const_iterator = const T*;

    SharedValues() = default;
    SharedValues(const SharedValues&) = default;
    SharedValues& operator=(const SharedValues&) = default;
    SharedValues(SharedValues&& other) noexcept : values_(std::move(other.values_)) {
        Track();
        other.Track();
    }
    SharedValues& operator=(SharedValues&& other) noexcept {
        if (this != &other) {
            values_ = std::move(other.values_);
            Track();
            other.Track();
        }
        return *this;
    }
    ~SharedValues() = default;
    SharedValues(std::initializer_list<T> values) { Replace(std::vector<T>(values)); }
    SharedValues& operator=(std::initializer_list<T> values) {
        Replace(std::vector<T>(values));
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T* data() const { return data_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    const T& operator[](std::size_t index) const { return data_[index]; }
    // A value to change: the values become this copy's own first when they are shared.
    T& operator[](std::size_t index) { return Own()[index]; }

    // `count` copies of `value`, held by this copy alone.
    void assign(std::size_t count, const T& value) { Replace(std::vector<T>(count, value)); }
    void resize(std::size_t count) {
        Own().resize(count);
        Track();
    }
    void push_back(const T& value) {
        Own().push_back(value);
        Track();
    }
    // Releases the values (their memory goes with the last copy that shares them).
    void clear() {
        values_.reset();
        Track();
    }

    friend bool operator==(const SharedValues& a, const SharedValues& b) {
        return Equal(a.begin(), a.size(), b.begin(), b.size());
    }
    friend bool operator==(const SharedValues& a, const std::vector<T>& b) {
        return Equal(a.begin(), a.size(), b.data(), b.size());
    }
    friend bool operator==(const std::vector<T>& a, const SharedValues& b) { return b == a; }
    friend bool operator!=(const SharedValues& a, const SharedValues& b) { return !(a == b); }

  private:
    static bool Equal(const T* a, std::size_t aSize, const T* b, std::size_t bSize) {
        if (aSize != bSize) return false;
        for (std::size_t i = 0; i < aSize; ++i) {
            if (!(a[i] == b[i])) return false;
        }
        return true;
    }
    void Replace(std::vector<T> values) {
        values_ = std::make_shared<std::vector<T>>(std::move(values));
        Track();
    }
    std::vector<T>& Own() {
        if (!values_) {
            values_ = std::make_shared<std::vector<T>>();
        } else if (values_.use_count() > 1) {
            values_ = std::make_shared<std::vector<T>>(*values_);
        }
        Track();
        return *values_;
    }
    void Track() {
        data_ = values_ ? values_->data() : nullptr;
        size_ = values_ ? values_->size() : 0;
    }

    std::shared_ptr<std::vector<T>> values_;
    const T* data_ = nullptr;  // the values of `values_`, for reads without indirection
    std::size_t size_ = 0;
};

#endif  // ORVEX_OPERATIONS_GRIDS_SHARED_VALUES_H
