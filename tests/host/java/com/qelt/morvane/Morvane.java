package com.qelt.morvane;

import java.util.ArrayList;
import java.util.List;

// A stand-in for the platform application in the JNI tests: it answers each
// host operation with a text the test can check and records every call it
// receives, so the test sees what arrived on the Java side.
public final class Morvane {
    private static final Morvane instance = new Morvane();
    private static final List<String> calls = new ArrayList<>();

    public static Object Get_Morvane() {
        return instance;
    }

    // Read and cleared by the test through plain JNI, not through the bridge.
    public static String takeCalls() {
        String joined = String.join("\n", calls);
        calls.clear();
        return joined;
    }

    private static void record(String op, String... args) {
        calls.add(op + "(" + String.join("|", args) + ")");
    }

    // The code points of a text, so the test can tell that the characters
    // arrived as characters (not as modified-UTF-8 surrogate bytes).
    private static String codePoints(String text) {
        StringBuilder out = new StringBuilder();
        text.codePoints().forEach(cp -> {
            if (out.length() > 0) out.append(' ');
            out.append(String.format("U+%04X", cp));
        });
        return out.toString();
    }

    public String Encode_data(String text) { record("Encode_data", text); return codePoints(text); }
    public String Decode_data(String text) { record("Decode_data", text); return text; }
    public String getStringFromKey(String key, String fallback) {
        record("getStringFromKey", key, fallback);
        if (key.equals("title")) return "좀비 디펜스 🧟";
        return fallback;
    }
    public String GetPreferredLanguage() { record("GetPreferredLanguage"); return "ko"; }
    public String GetPreferredLanguageDteail() { record("GetPreferredLanguageDteail"); return "ko-KR"; }
    public String getDayMMdd() { record("getDayMMdd"); return "1225"; }
    public String getTimeHHMM() { record("getTimeHHMM"); return "0930"; }

    public void OpenURL(String url) { record("OpenURL", url); }
    public void showLoading() { record("showLoading"); }
    public void hideLoading() { record("hideLoading"); }
    public void localpush(String seconds, String message) { record("localpush", seconds, message); }
    public void LogEvent(String name, String value) { record("LogEvent", name, value); }
    public void ShareSNS(String text, String picture) { record("ShareSNS", text, picture); }

    public void GooglePlusLogIn() { record("GooglePlusLogIn"); }
    public void GooglePlusLogOut() { record("GooglePlusLogOut"); }
    public String isSignInPlus() { record("isSignInPlus"); return "1"; }
    public void RecordScore(String score, String board) { record("RecordScore", score, board); }
    public void ShowLeaderboard() { record("ShowLeaderboard"); }
    public void ShowAchievements() { record("ShowAchievements"); }
    public void AchievementsClear(String id) { record("AchievementsClear", id); }
    public void SaveDataForCloud(String text) { record("SaveDataForCloud", text); }
    public void LoadDataForCloud() { record("LoadDataForCloud"); }
    public String LoadDataSuccess() { record("LoadDataSuccess"); return "nothing_data"; }
    public String CheckLoadDataForCloud() { record("CheckLoadDataForCloud"); return "0"; }

    public void InitAd() { record("InitAd"); }
    public void HideBannerAd(String a, String b) { record("HideBannerAd", a, b); }
    public void InitFullAd() { record("InitFullAd"); }
    public void ReadyFullAd() { record("ReadyFullAd"); }
    // Deliberately the wrong signature (int, not String): the bridge must not find it.
    public int isViedeoAd() { record("isViedeoAd"); return 1; }
    public void ShowVideoReward() { record("ShowVideoReward"); }
    // Deliberately answers null: the bridge must treat it as no answer.
    public String GetVideoRewardCallBackStatus() { record("GetVideoRewardCallBackStatus"); return null; }
    public void ShowPrelude() { record("ShowPrelude"); }
    public void HidePrelude() { record("HidePrelude"); }
    // GifizShow is deliberately missing.
    public void ShowMetaps() {
        record("ShowMetaps");
        throw new IllegalStateException("offer wall unavailable");
    }
    public String GetMetapsResult() {
        record("GetMetapsResult");
        throw new IllegalStateException("offer wall unavailable");
    }
    public void DoneMetapsResult() { record("DoneMetapsResult"); }
    public void GoFinishClose() { record("GoFinishClose"); }
}
