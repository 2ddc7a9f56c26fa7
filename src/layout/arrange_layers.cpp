#include "layout/arrange_layers.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "model/values.h"

namespace rw {
namespace {

constexpr int kOrderSweeps = 4;  // rounds of barycentre ordering, each down then up
constexpr int kPlaceSweeps = 8;  // rounds of placement, each down then up
constexpr double kLoose = 0.05;  // weight of the wish of a unit without relatives to stay put

int gridUp(double v) { return static_cast<int>(std::ceil(v / 5.0)) * 5; }

}  // namespace

// Weighted least squares fit[i] ~ wanted[i] with fit[i + 1] >= fit[i]: pooling adjacent violators.
void RowTightener::monotoneFit(const std::vector<double>& wanted, const std::vector<double>& weight,
                               std::vector<Pool>& pools, std::vector<double>& fit) {
  pools.clear();
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    pools.push_back({weight[i], weight[i] * wanted[i], 1});
    while (pools.size() > 1) {
      const Pool& b = pools.back();
      const Pool& a = pools[pools.size() - 2];
      if (a.sum / a.weight <= b.sum / b.weight) break;
      const Pool merged{a.weight + b.weight, a.sum + b.sum, a.count + b.count};
      pools.pop_back();
      pools.back() = merged;
    }
  }
  fit.clear();
  for (const Pool& p : pools) fit.insert(fit.end(), p.count, p.sum / p.weight);
}

RowTightener::RowTightener(const FamilyGraph& graph, const std::vector<int>& row, int gap)
    : graph_(graph), row_(row), gap_(gap), x_(graph.size(), 0.0), reach_(graph.size()) {}

void RowTightener::tighten(const std::vector<int>& group, const std::vector<int>& unit,
                           const std::vector<int>& siblings) {
  unit_ = &unit;
  siblings_ = &siblings;
  halfWidth_ = 1e18;
  buildRows(group, unit);
  const int rows = static_cast<int>(rows_.size());
  const int orderSweeps = someRowHoldsSeveralUnits() ? kOrderSweeps : 0;
  for (int sweep = 0; sweep < orderSweeps; ++sweep) {
    for (int r = 1; r < rows; ++r) reorder(r, true);
    for (int r = rows - 2; r >= 0; --r) reorder(r, false);
  }
  packAll();
  for (int sweep = 0; sweep < kPlaceSweeps; ++sweep) {
    for (int r = 1; r < rows; ++r) place(r, true);
    for (int r = rows - 2; r >= 0; --r) place(r, false);
  }
  commit();
}

void RowTightener::buildRows(const std::vector<int>& group, const std::vector<int>& unit) {
  rows_.clear();
  for (int i : group) {
    if (graph_.isFamily(i)) continue;
    if (row_[i] >= static_cast<int>(rows_.size())) rows_.resize(row_[i] + 1);
    rows_[row_[i]].push_back(i);
    const ArrangeItem& person = graph_.item(i);
    x_[i] = person.x;
    reach_[i] = {drawnRect(person).left - person.x, drawnRect(person).right - person.x};
  }
  for (std::vector<int>& row : rows_) {
    std::stable_sort(row.begin(), row.end(), [this, &unit](int a, int b) {
      return x_[a] < x_[b] || (x_[a] == x_[b] && unit[a] < unit[b]);
    });
  }
}

bool RowTightener::someRowHoldsSeveralUnits() const {
  for (const std::vector<int>& row : rows_) {
    for (std::size_t k = 1; k < row.size(); ++k) {
      if ((*unit_)[row[k]] != (*unit_)[row[0]]) return true;
    }
  }
  return false;
}

void RowTightener::findUnits(int r) {
  units_.clear();
  const std::vector<int>& row = rows_[r];
  for (int k = 0; k < static_cast<int>(row.size()); ++k) {
    if (k > 0 && (*unit_)[row[k]] == (*unit_)[row[k - 1]]) {
      units_.back().last = k;
    } else {
      units_.push_back({k, k});
    }
  }
}

double RowTightener::separation(int a, int b) const { return reach_[a].second - reach_[b].first + gap_; }

// Where a person's relatives above (its parents, going down) or below (its children, going up)
// stand: the middle of each such family's members on that side, over the person's families.
bool RowTightener::pull(int person, bool down, double& towards) const {
  double sum = 0;
  int count = 0;
  for (int f : down ? graph_.above(person) : graph_.below(person)) {
    const std::vector<int>& members = down ? graph_.above(f) : graph_.below(f);
    if (members.empty()) continue;
    double middle = 0;
    for (int m : members) middle += x_[m];
    sum += middle / static_cast<double>(members.size());
    ++count;
  }
  if (count) towards = sum / count;
  return count > 0;
}

// Orders the row's units by where their relatives above (down) or below (up) stand; a unit
// without such relatives keeps its own place among them. Then sets the row close to those places.
void RowTightener::reorder(int r, bool down) {
  findUnits(r);
  std::vector<int>& row = rows_[r];
  where_.assign(units_.size(), 0.0);
  for (std::size_t u = 0; u < units_.size(); ++u) {
    double sum = 0, own = 0;
    int count = 0;
    for (int k = units_[u].first; k <= units_[u].last; ++k) {
      double towards = 0;
      own += x_[row[k]];
      if (pull(row[k], down, towards)) {
        sum += towards;
        ++count;
      }
    }
    where_[u] = count ? sum / count : own / (units_[u].last - units_[u].first + 1);
  }
  keepSiblingsTogether(row);
  order_.resize(units_.size());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  std::stable_sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) { return where_[a] < where_[b]; });

  reordered_.clear();
  wanted_.clear();
  weight_.clear();
  for (std::size_t u : order_) {
    // The unit packed tight and centred on where it wants to be.
    const std::size_t first = reordered_.size();
    double offset = 0;
    for (int k = units_[u].first; k <= units_[u].last; ++k) {
      if (k > units_[u].first) offset += separation(row[k - 1], row[k]);
      reordered_.push_back(row[k]);
      wanted_.push_back(offset);
      weight_.push_back(1.0);
    }
    for (std::size_t k = first; k < wanted_.size(); ++k) wanted_[k] += where_[u] - offset / 2;
  }
  row.swap(reordered_);
  setRow(r);
}

// Brothers and sisters share the middle of their wishes, so that a stable sort keeps them side by
// side in their order.
void RowTightener::keepSiblingsTogether(const std::vector<int>& row) {
  shared_.clear();
  for (std::size_t u = 0; u < units_.size(); ++u) {
    const int key = (*siblings_)[row[units_[u].first]];
    if (key < 0) continue;
    auto& [sum, count] = shared_[key];
    sum += where_[u];
    ++count;
  }
  for (std::size_t u = 0; u < units_.size(); ++u) {
    const int key = (*siblings_)[row[units_[u].first]];
    if (key >= 0) where_[u] = shared_[key].first / shared_[key].second;
  }
}

// Moves each unit of the row towards the middle of its parents (down) or of its children (up),
// as far as order and spacing allow.
void RowTightener::place(int r, bool down) {
  const std::vector<int>& row = rows_[r];
  if (row.size() == 1) {  // a row of one (a line of generations): where it is pulled, within the span
    const double x = x_[row.front()];
    double towards = 0;
    const double wanted = pull(row.front(), down, towards) ? x + (towards - x) : x;  // as the general case sums it
    x_[row.front()] = std::clamp(wanted, -halfWidth_, halfWidth_);
    return;
  }
  findUnits(r);
  wanted_.assign(row.size(), 0.0);
  weight_.assign(row.size(), 0.0);
  for (const Unit& unit : units_) {
    double shift = 0;
    int count = 0;
    for (int k = unit.first; k <= unit.last; ++k) {
      double towards = 0;
      if (pull(row[k], down, towards)) {
        shift += towards - x_[row[k]];
        ++count;
      }
    }
    for (int k = unit.first; k <= unit.last; ++k) {
      wanted_[k] = x_[row[k]] + (count ? shift / count : 0);
      weight_[k] = count ? 1.0 : kLoose;
    }
  }
  setRow(r);
}

// Every row packed tight and centred on 0; the widest sets the half width all rows keep within.
void RowTightener::packAll() {
  halfWidth_ = 0;
  for (std::vector<int>& row : rows_) {
    if (row.empty()) continue;
    double at = 0;
    x_[row.front()] = 0;
    for (std::size_t k = 1; k < row.size(); ++k) {
      at += separation(row[k - 1], row[k]);
      x_[row[k]] = at;
    }
    for (int p : row) x_[p] -= at / 2;
    halfWidth_ = std::max(halfWidth_, at / 2);
  }
}

// The row as close to the wanted places (wanted_, weight_) as its order and spacing allow.
void RowTightener::setRow(int r) {
  const std::vector<int>& row = rows_[r];
  if (row.empty()) return;
  if (row.size() == 1) {  // a row of one: where it wants to be, within the span
    x_[row.front()] = std::clamp(wanted_.front(), -halfWidth_, halfWidth_);
    return;
  }
  start_.assign(row.size(), 0.0);
  for (std::size_t k = 1; k < row.size(); ++k) start_[k] = start_[k - 1] + separation(row[k - 1], row[k]);
  for (std::size_t k = 0; k < row.size(); ++k) wanted_[k] -= start_[k];
  monotoneFit(wanted_, weight_, pools_, fit_);
  // Within the widest row's span: clamping the fit is the best fit that keeps there.
  const double low = -halfWidth_, high = halfWidth_ - start_.back();
  for (std::size_t k = 0; k < row.size(); ++k) {
    const double y = low <= high ? std::clamp(fit_[k], low, high) : fit_[k];
    x_[row[k]] = y + start_[k];
  }
}

// Whole units on the grid, neighbours at least their spacing apart.
void RowTightener::commit() {
  for (const std::vector<int>& row : rows_) {
    int previous = 0;
    for (std::size_t k = 0; k < row.size(); ++k) {
      int x = static_cast<int>(snapToGrid(std::round(x_[row[k]])));
      if (k > 0) x = std::max(x, previous + gridUp(separation(row[k - 1], row[k])));
      ArrangeItem& person = graph_.item(row[k]);
      moveItem(person, x - person.x, 0);
      previous = x;
    }
  }
}

}  // namespace rw
