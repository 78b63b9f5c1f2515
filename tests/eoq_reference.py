#!/usr/bin/env python3
"""The EOQ family's reference numbers for tests/eoq_tests.cpp, at 30 digits.

Computed from other forms of the formulas than the program's: the optimal
cost as one root, w* and Imax as roots of their own, the reorder point by
following the net stock through the cycle. Run: python3 tests/eoq_reference.py
"""
from decimal import Decimal as Dec, getcontext, ROUND_FLOOR

getcontext().prec = 30

CASES = [  # name, D, K, h, p, a, L (days), N (working days a period)
    ("classic", "100", "100", "0.02", None, None, "12", 1),
    ("classic_long_lead", "1000", "100", "2", None, None, "3", 1),
    ("backorders", "12000", "50", "2", "8", None, "5", 365),
    ("backorders_lead", "30", "80", "0.5", "3", None, "40", 1),
    ("production", "12000", "50", "0.1", None, "30000", "5", 300),
    ("production_lead", "50", "200", "0.4", None, "120", "9", 1),
    ("both", "12000", "50", "2", "8", "30000", "5", 300),
    ("both_order_in_run", "50", "200", "0.4", "1.2", "120", "19", 1),
]


def solve(D, K, h, p, a, L, N):
    D, K, h, L = Dec(D), Dec(K), Dec(h), Dec(L)
    k = 1 - D / Dec(a) if a else Dec(1)
    share = Dec(p) / (h + Dec(p)) if p else Dec(1)  # p/(h+p), 1 without shortages
    cost = (2 * K * D * h * k * share).sqrt()
    y = 2 * K * D / cost  # at the optimum K·D/y is half the cost
    w = (2 * K * D * k / (h * share)).sqrt() * (1 - share) if p else Dec(0)
    stock = (2 * K * D * k * share / h).sqrt()
    t0 = y / D  # periods
    run = y / Dec(a) if a else Dec(0)
    lead = L / N
    n = (lead / t0).to_integral_value(rounding=ROUND_FLOOR)
    le = lead - n * t0
    tau = t0 - le  # the order's moment in its cycle, from a run's (a delivery's) start
    if tau < run:
        r = -w + (Dec(a) - D) * tau
    else:
        r = stock - D * (tau - run)
    return {"y": y, "w": w, "Imax": stock, "t0": t0 * N, "tp": run * N, "TCU": cost, "n": n, "Le": le * N, "R": r}


for case in CASES:
    values = solve(*case[1:])
    print(case[0], " ".join(f"{key}={value}" for key, value in values.items()))
