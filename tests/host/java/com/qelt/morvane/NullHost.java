package com.qelt.morvane;

// A host class whose accessor hands out no instance.
public final class NullHost {
    public static Object Get_Morvane() {
        return null;
    }

    public String getDayMMdd() { return "0101"; }
}
