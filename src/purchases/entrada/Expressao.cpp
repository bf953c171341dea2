#include "purchases/entrada/Expressao.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QByteArray>
#include <QHash>
#include <memory>
#include <stdexcept>

namespace Expressao {
namespace {
struct TLibera {
    void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};

pcre2_code* Compilado(const char* padrao, bool semCaixa) {
    thread_local QHash<QByteArray, std::shared_ptr<pcre2_code>> cache;
    const QByteArray chave = QByteArray(padrao) + (semCaixa ? "\x01i" : "\x01");
    if (auto it = cache.find(chave); it != cache.end()) return it->get();
    int erro = 0;
    PCRE2_SIZE onde = 0;
    pcre2_code* c = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(padrao), PCRE2_ZERO_TERMINATED,
                                  PCRE2_UTF | (semCaixa ? PCRE2_CASELESS : 0), &erro, &onde, nullptr);
    // A pattern of this program that does not compile is a programming error.
    if (!c) throw std::logic_error(std::string("expressao invalida: ") + padrao);
    cache.insert(chave, std::shared_ptr<pcre2_code>(c, TLibera()));
    return c;
}
}  // namespace

bool Casa(const char* padrao, const QString& texto, bool semCaixa, QString* grupo1) {
    pcre2_code* c = Compilado(padrao, semCaixa);
    const QByteArray u = texto.toUtf8();
    std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> md(pcre2_match_data_create_from_pattern(c, nullptr),
                                                                       pcre2_match_data_free);
    const int r = pcre2_match(c, reinterpret_cast<PCRE2_SPTR>(u.constData()), u.size(), 0, 0, md.get(), nullptr);
    if (r < 0) return false;
    if (grupo1) {
        PCRE2_SIZE* v = pcre2_get_ovector_pointer(md.get());
        *grupo1 = r > 1 && v[2] != PCRE2_UNSET ? QString::fromUtf8(u.constData() + v[2], int(v[3] - v[2])) : QString();
    }
    return true;
}

QString Trocar(const char* padrao, const QString& texto, const char* troca, bool semCaixa) {
    pcre2_code* c = Compilado(padrao, semCaixa);
    const QByteArray u = texto.toUtf8();
    QByteArray saida(u.size() * 2 + 64, '\0');
    for (;;) {
        PCRE2_SIZE tamanho = saida.size();
        const int r = pcre2_substitute(c, reinterpret_cast<PCRE2_SPTR>(u.constData()), u.size(), 0,
                                       PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, nullptr, nullptr,
                                       reinterpret_cast<PCRE2_SPTR>(troca), PCRE2_ZERO_TERMINATED,
                                       reinterpret_cast<PCRE2_UCHAR*>(saida.data()), &tamanho);
        if (r == PCRE2_ERROR_NOMEMORY) {
            saida.resize(int(tamanho) + 1);
            continue;
        }
        if (r < 0) return texto;
        return QString::fromUtf8(saida.constData(), int(tamanho));
    }
}
}  // namespace Expressao
