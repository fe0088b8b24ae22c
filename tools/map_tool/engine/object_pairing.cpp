// The pairing of a side's objects with the base's, as a whole: unchanged
// objects first, then only pairings no other choice could rival.
#include "map_tool/engine/object_pairing.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

namespace grimlot::map_tool {
namespace {

// Components of the graph of alike objects: base objects are nodes
// 0..base-1, the side's follow.
struct Components {
  std::vector<int> parent;
  explicit Components(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  int root(int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  }
  void join(int a, int b) { parent[root(a)] = root(b); }
};

bool same_what(const ObjectShape& k, const Object& a, const Object& b) {
  return same_in_use(k, a, b, k.place_fields, k.field_count);
}

// One object became the other by a change of its place or of what it is.
bool near(const ObjectShape& k, const Object& a, const Object& b) { return same_place(k, a, b) || same_what(k, a, b); }

bool candidate(const ObjectShape& k, const Object& a, const Object& b) { return near(k, a, b) || k.alike(a, b); }

int fields_apart(const ObjectShape& k, const Object& a, const Object& b) {
  int n = 0;
  for (int f = 0; f < k.field_count; f++) n += !same_in_use(k, a, b, f, f + 1);
  return n;
}

void pair(Pairing& p, int b, int s) {
  p.of_base[b] = s;
  p.of_side[s] = b;
}

// For each index of `a`, the index of `b` it is matched with in a longest
// common subsequence, or NONE.
std::vector<int> common_run(const std::vector<Value>& a, const std::vector<Value>& b) {
  const size_t n = a.size();
  const size_t m = b.size();
  std::vector<int> longest((n + 1) * (m + 1), 0);
  auto at = [&](size_t i, size_t j) -> int& { return longest[i * (m + 1) + j]; };
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;) at(i, j) = a[i] == b[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
  std::vector<int> match(n, NONE);
  for (size_t i = 0, j = 0; i < n && j < m;) {
    if (a[i] == b[j]) {
      match[i++] = static_cast<int>(j++);
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      i++;
    } else {
      j++;
    }
  }
  return match;
}

std::vector<Value> stretch(const std::vector<Value>& v, size_t from, size_t to) {
  return std::vector<Value>(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(to));
}

}  // namespace

bool same_in_use(const ObjectShape& k, const Object& a, const Object& b, int first, int last) {
  for (int f = first; f < last; f++) {
    const bool used = k.in_use(a, f);
    if (used != k.in_use(b, f) || (used && a.fields[f] != b.fields[f])) return false;
  }
  return true;
}

Pairing pair_objects(const ObjectShape& k, const std::vector<Object>& base, const std::vector<Object>& side) {
  Pairing p;
  const size_t nb = base.size();
  const size_t ns = side.size();
  p.of_base.assign(nb, NONE);
  p.unchanged.assign(nb, 0);
  p.base_group.assign(nb, NONE);
  p.of_side.assign(ns, NONE);
  p.side_group.assign(ns, NONE);
  // Most objects stay unchanged in their slot; among equal objects any
  // pairing gives the same result.
  for (size_t i = 0; i < nb && i < ns; i++)
    if (same_object(k, base[i], side[i])) pair(p, static_cast<int>(i), static_cast<int>(i));
  for (size_t i = 0; i < nb; i++)
    for (size_t j = 0; j < ns && p.of_base[i] == NONE; j++)
      if (p.of_side[j] == NONE && same_object(k, base[i], side[j])) pair(p, static_cast<int>(i), static_cast<int>(j));
  for (size_t i = 0; i < nb; i++) p.unchanged[i] = p.of_base[i] != NONE;

  // A changed object: near (it kept its place or what it is) and, of all
  // candidates, the one that differs in fewest fields, with no other as
  // close either way.
  constexpr int FAR = 1 << 20;
  std::vector<int> cost(nb * ns, FAR);
  for (size_t i = 0; i < nb; i++)
    for (size_t j = 0; j < ns; j++)
      if (p.of_base[i] == NONE && p.of_side[j] == NONE && candidate(k, base[i], side[j]))
        cost[i * ns + j] = fields_apart(k, base[i], side[j]);
  auto best_of_base = [&](size_t i) {
    int best = NONE;
    int ties = 0;
    for (size_t j = 0; j < ns; j++) {
      const int c = cost[i * ns + j];
      if (c == FAR) continue;
      if (best == NONE || c < cost[i * ns + best]) {
        best = static_cast<int>(j);
        ties = 0;
      } else if (c == cost[i * ns + best]) {
        ties++;
      }
    }
    return ties ? NONE : best;
  };
  auto best_of_side = [&](size_t j) {
    int best = NONE;
    int ties = 0;
    for (size_t i = 0; i < nb; i++) {
      const int c = cost[i * ns + j];
      if (c == FAR) continue;
      if (best == NONE || c < cost[best * ns + j]) {
        best = static_cast<int>(i);
        ties = 0;
      } else if (c == cost[best * ns + j]) {
        ties++;
      }
    }
    return ties ? NONE : best;
  };
  std::vector<std::pair<int, int>> certain;
  for (size_t i = 0; i < nb; i++) {
    const int j = best_of_base(i);
    if (j != NONE && best_of_side(j) == static_cast<int>(i) && near(k, base[i], side[j]))
      certain.emplace_back(static_cast<int>(i), j);
  }
  for (const auto& [i, j] : certain) pair(p, i, j);
  Components c(nb + ns);
  for (size_t i = 0; i < nb; i++)
    for (size_t j = 0; j < ns; j++)
      if (p.of_base[i] == NONE && p.of_side[j] == NONE && candidate(k, base[i], side[j]))
        c.join(static_cast<int>(i), static_cast<int>(nb + j));
  std::vector<std::vector<int>> members_base(nb + ns);
  std::vector<std::vector<int>> members_side(nb + ns);
  for (size_t i = 0; i < nb; i++)
    if (p.of_base[i] == NONE) members_base[c.root(static_cast<int>(i))].push_back(static_cast<int>(i));
  for (size_t j = 0; j < ns; j++)
    if (p.of_side[j] == NONE) members_side[c.root(static_cast<int>(nb + j))].push_back(static_cast<int>(j));
  for (size_t r = 0; r < nb + ns; r++) {
    const std::vector<int>& b = members_base[r];
    const std::vector<int>& s = members_side[r];
    if (b.empty() || s.empty()) continue;  // removed, or added
    const int group = static_cast<int>(p.group_base.size());
    for (const int i : b) p.base_group[i] = group;
    for (const int j : s) p.side_group[j] = group;
    p.group_base.push_back(b);
    p.group_side.push_back(s);
  }
  return p;
}

std::vector<Value> merge_lists(const std::vector<Value>& base, const std::vector<Value>& ours,
                               const std::vector<Value>& theirs, std::vector<ListClash>& clashes) {
  const std::vector<int> in_ours = common_run(base, ours);
  const std::vector<int> in_theirs = common_run(base, theirs);
  std::vector<Value> out;
  size_t b = 0;
  size_t o = 0;
  size_t t = 0;
  while (b < base.size() || o < ours.size() || t < theirs.size()) {
    // Entries both sides kept where they were.
    while (b < base.size() && in_ours[b] == static_cast<int>(o) && in_theirs[b] == static_cast<int>(t)) {
      out.push_back(base[b++]);
      o++;
      t++;
    }
    // The stretch up to the next base entry both sides kept.
    size_t nb = b;
    while (nb < base.size() && (in_ours[nb] == NONE || in_theirs[nb] == NONE)) nb++;
    const size_t no = nb < base.size() ? static_cast<size_t>(in_ours[nb]) : ours.size();
    const size_t nt = nb < base.size() ? static_cast<size_t>(in_theirs[nb]) : theirs.size();
    if (nb == b && no == o && nt == t) continue;
    const std::vector<Value> was = stretch(base, b, nb);
    const std::vector<Value> mine = stretch(ours, o, no);
    const std::vector<Value> other = stretch(theirs, t, nt);
    const bool clash = mine != was && other != was && mine != other;
    const std::vector<Value>& taken = mine == was ? other : mine;
    out.insert(out.end(), taken.begin(), taken.end());
    if (clash) clashes.push_back(ListClash{static_cast<int>(b), was, mine, other});
    b = nb;
    o = no;
    t = nt;
  }
  return out;
}

}  // namespace grimlot::map_tool
