#pragma once
#include <QString>

// The 53 per-workstation settings, in load order: key and default.
#define TGLOBAL_SETTINGS(X)                                     \
    X(str_zg, "")                                               \
    X(str_kj, "")                                               \
    X(str_skr, "")                                              \
    X(str_bt, "")                                               \
    X(str_qy, "")                                               \
    X(strsjlx, "普通收据")                                       \
    X(strdyf, "N")                                              \
    X(str_dj, "0")                                              \
    X(str_server, "127.0.0.1")                                  \
    X(str_jbr, "")                                              \
    X(strskdw, "")                                              \
    X(strskfs, "")                                              \
    X(strskdwlxdh, "")                                          \
    X(strskr9, "")                                              \
    X(strskr9sfzh, "")                                          \
    X(strjbr9, "")                                              \
    X(strjbr9lxdh, "")                                          \
    X(strsyl, "0.08")                                           \
    X(strbzsm9, "")                                             \
    X(strcny, "")                                               \
    X(strblsj, "")                                              \
    X(strqydy, "是")                                             \
    X(strxm1, "维护基金")                                        \
    X(strxm2, "契税")                                            \
    X(strxm3, "合同印花税")                                      \
    X(strxm4, "产权交易登记费(车位)")                             \
    X(strxm5, "产权交易登记费")                                   \
    X(strxm6, "产权交易手续费")                                   \
    X(strxm7, "工本印花费")                                      \
    X(strxm8, "国土分割工本费、印花税")                           \
    X(strxm9, "预抵押手续费")                                    \
    X(strxm10, "预抵押、预告、转抵押登记费")                       \
    X(strxm11, "产权证工本费")                                   \
    X(strxm12, "其它")                                           \
    X(strqytd, "Y")                                             \
    X(stryglxdh, "")                                            \
    X(str_jczy, "admin")                                        \
    X(strdyhs, "5")                                             \
    X(strgsmc, "沐衡软件")                                       \
    X(strgsdz, "")                                              \
    X(strgsdh, "")                                              \
    X(strdyxz, "3")                                             \
    X(strdyspbh, "是")                                           \
    X(strautopath, "")                                          \
    X(strdcjg, "否")                                             \
    X(str_savedy, "是")                                          \
    X(strjf1, "10")                                             \
    X(strjf2, "1")                                              \
    X(str_ckmc, "")                                             \
    X(strts, "30")                                              \
    X(s_qydj, "是")                                              \
    X(s_kc, "否")                                                \
    X(ss_ws, "2")

// The configuration object: one instance, Global, created first and freed
// last; its destructor saves the settings.
class TGlobal {
public:
    TGlobal();                              // the program's own INI file
    explicit TGlobal(const QString& iniPath);
    ~TGlobal();
    TGlobal(const TGlobal&) = delete;
    TGlobal& operator=(const TGlobal&) = delete;

    void LoadSettings();
    // Writes all 53 keys to section "Judge" (and the manual's place to
    // "Manual" once there is one). A file that cannot be written
    // stays as it was, and the first such failure of the run is told
    // (ErrorReport: the desktop's error box), naming the file and why.
    void SaveSettings();
    const QString& fileName() const { return path_; }
    // The settings are not written when this instance ends: a start that
    // ended before the database opened leaves every file as it found it.
    void leaveFileUnwritten() { saveOnExit_ = false; }

#define TGLOBAL_FIELD(key, def) QString key;
    TGLOBAL_SETTINGS(TGLOBAL_FIELD)
#undef TGLOBAL_FIELD

    // The database key: section "Database", key "Password", read only; its
    // default is the key the database ships with.
    QString dbPassword;

    // Where the clerk left the manual's window: section "Manual", key
    // "Place", "x,y,width,height" (its frame's corner, its inside's size);
    // written once the manual has been open, empty until then.
    QString manualPlace;

    static constexpr int settingCount = 53;
    static const char* defaultDbPassword();

private:
    QString path_;
    bool saveOnExit_ = true;
    bool saveFailureTold_ = false;
};

extern TGlobal* Global;
