package com.qelt.morvane;

// A host class without the static accessor.
public final class NoAccessor {
    public String getDayMMdd() { return "0101"; }
}
