#pragma once
// A program version as four 16-bit parts. Only the first three decide which
// version is newer: the build number never makes an update.
#include <QString>
#include <cstdint>

struct TVersao {
    uint16_t Maior = 0;
    uint16_t Menor = 0;
    uint16_t Correcao = 0;
    uint16_t Build = 0;

    // "v4.2.1.77", " 4.2 " ...: parts that are not numbers read as 0, each
    // clamped to 0..65535, missing parts 0.
    static TVersao DoTexto(const QString& aTexto);
    // The version of an executable; all zero when it cannot be read. The
    // running executable carries its version as the application's version.
    static TVersao DoArquivo(const QString& aArquivo);

    QString Texto() const;     // "%d.%d.%d"
    QString Completa() const;  // "%d.%d.%d.%d"
    bool Vazia() const { return Maior == 0 && Menor == 0 && Correcao == 0; }
    // Negative, zero or positive comparing Maior, Menor and Correcao.
    int Compare(const TVersao& aOutra) const;
};
