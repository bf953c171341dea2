#pragma once
// Keys typed on the virtual display from inside the bench's own process,
// through the X server's test extension: an instant typist. A helper program
// started for each field (xdotool) costs its own start-up, 12-20 ms each
// time, and that time would sit inside the program's side of a timed wait.
// The two libraries are loaded when first used; without them Valido() is
// false and the caller falls back on the helper program.
#include <dlfcn.h>

#include <QByteArray>
#include <QString>

class TTecladoVirtual {
    struct TTela;  // the X library's display connection, never looked into

public:
    explicit TTecladoVirtual(const QString& display) {
        m_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        m_xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!m_x11 || !m_xtst) return;
        m_abrir = reinterpret_cast<decltype(m_abrir)>(dlsym(m_x11, "XOpenDisplay"));
        m_fechar = reinterpret_cast<decltype(m_fechar)>(dlsym(m_x11, "XCloseDisplay"));
        m_codigo = reinterpret_cast<decltype(m_codigo)>(dlsym(m_x11, "XKeysymToKeycode"));
        m_simbolo = reinterpret_cast<decltype(m_simbolo)>(dlsym(m_x11, "XKeycodeToKeysym"));
        m_sincronizar = reinterpret_cast<decltype(m_sincronizar)>(dlsym(m_x11, "XSync"));
        m_tecla = reinterpret_cast<decltype(m_tecla)>(dlsym(m_xtst, "XTestFakeKeyEvent"));
        if (!m_abrir || !m_fechar || !m_codigo || !m_simbolo || !m_sincronizar || !m_tecla) return;
        const QByteArray nome = display.toLocal8Bit();
        m_tela = m_abrir(nome.constData());
    }
    ~TTecladoVirtual() {
        if (m_tela) m_fechar(m_tela);
        if (m_xtst) dlclose(m_xtst);
        if (m_x11) dlclose(m_x11);
    }
    TTecladoVirtual(const TTecladoVirtual&) = delete;
    TTecladoVirtual& operator=(const TTecladoVirtual&) = delete;

    bool Valido() const { return m_tela != nullptr; }

    // Printable ASCII text, each character pressed and released in turn
    // (with Shift where the keyboard map puts it on the shifted level).
    bool Digitar(const QString& texto) {
        for (const QChar c : texto)
            if (c.unicode() < 0x20 || c.unicode() > 0x7e || !Simbolo(c.unicode())) return false;
        return Sincronizar();
    }
    bool Enter() { return Simbolo(0xff0d) && Sincronizar(); }  // the Return key's symbol

private:
    // Printable ASCII characters are their own key symbols.
    bool Simbolo(unsigned long simbolo) {
        const unsigned char codigo = m_codigo(m_tela, simbolo);
        if (codigo == 0) return false;
        const bool comShift = m_simbolo(m_tela, codigo, 0) != simbolo;
        const unsigned char shift = m_codigo(m_tela, 0xffe1);  // the left Shift's symbol
        if (comShift) m_tecla(m_tela, shift, 1, 0);
        m_tecla(m_tela, codigo, 1, 0);
        m_tecla(m_tela, codigo, 0, 0);
        if (comShift) m_tecla(m_tela, shift, 0, 0);
        return true;
    }
    bool Sincronizar() {
        m_sincronizar(m_tela, 0);
        return true;
    }

    void* m_x11 = nullptr;
    void* m_xtst = nullptr;
    TTela* m_tela = nullptr;
    TTela* (*m_abrir)(const char*) = nullptr;
    int (*m_fechar)(TTela*) = nullptr;
    unsigned char (*m_codigo)(TTela*, unsigned long) = nullptr;
    unsigned long (*m_simbolo)(TTela*, unsigned char, int) = nullptr;
    int (*m_sincronizar)(TTela*, int) = nullptr;
    int (*m_tecla)(TTela*, unsigned int, int, unsigned long) = nullptr;
};
