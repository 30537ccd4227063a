#pragma once
// The pointer list that the program's lists derive from. It does not own its
// items; a derived list that owns them frees them itself.
#include <cstddef>
#include <cstdint>
#include <vector>

template <class T>
class TList {
 public:
  virtual ~TList() = default;
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  T* Items(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)); }
  int32_t Add(T* Item) {
    FItems.push_back(Item);
    return Count() - 1;
  }
  void Delete(int32_t Index) { FItems.erase(FItems.begin() + Index); }
  void ClearList() { FItems.clear(); }

 protected:
  std::vector<T*> FItems;
};
