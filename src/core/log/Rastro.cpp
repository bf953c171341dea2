/*
 * Turns a caught exception into one error line of the log, giving its class and message, a likely
 * origin, the screen context and the stack. RastrearExcecao captures the return addresses,
 * compares them with the main program's image, found once per run, and hands the pieces to the
 * formatters in Rastro. The screen title and the context source are set beforehand from elsewhere
 * and shared under one lock.
 */
#include "core/log/Rastro.h"

#include "core/log/Log.h"
#include "platform/base/Excecao.h"

#include <QStringList>
#include <execinfo.h>
#include <link.h>
#include <mutex>

namespace {
std::mutex g_trava;
QString g_telaEmMontagem;
std::function<TContextoTela()> g_fonteContexto;

// Larger than MaximoDaPilha because frames of shared libraries take up entries here but are left
// out of the printed stack.
constexpr int QuadrosCapturados = 128;

// Segment addresses are relative to the load address, so it is added to both ends. Loaded at
// 0x5000 with segments 0 to 0x800 and 0x1000 to 0x1300, the image runs from 0x5000 to 0x6300. With
// no loadable segment both ends stay 0 and no address counts as inside.
int PrimeiroObjeto(dl_phdr_info* info, size_t, void* dados) {
    auto* imagem = static_cast<Rastro::TImagem*>(dados);
    quintptr menor = ~quintptr(0), maior = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& p = info->dlpi_phdr[i];
        if (p.p_type != PT_LOAD) continue;
        menor = qMin<quintptr>(menor, p.p_vaddr);
        maior = qMax<quintptr>(maior, p.p_vaddr + p.p_memsz);
    }
    if (maior > 0) {
        imagem->base = info->dlpi_addr + menor;
        imagem->fim = info->dlpi_addr + maior;
    }
    return 1;  // the first object visited is the main program
}

TContextoTela ContextoAtual() {
    std::function<TContextoTela()> fonte;
    {
        // Only the copy is made under the lock. The source runs after it is released, since one
        // that called TelaEmMontagem would otherwise block on this non-recursive mutex.
        std::lock_guard<std::mutex> t(g_trava);
        fonte = g_fonteContexto;
    }
    if (!fonte) return {};
    try {
        return fonte();
    } catch (...) {
        return {};  // the context is a help; without it both parts read "-"
    }
}
}

namespace Rastro {
TImagem ImagemDoPrograma() {
    static const TImagem imagem = [] {
        TImagem i;
        dl_iterate_phdr(&PrimeiroObjeto, &i);
        return i;
    }();
    return imagem;
}

// With base 0x5000, address 0x5123 inside the image gives "0x5123 (offset 123)".
QString TextoDoEndereco(quintptr endereco, const TImagem& imagem) {
    const void* p = reinterpret_cast<const void*>(endereco);
    if (imagem.Contem(endereco))
        return QString::asprintf("%p (offset %llx)", p, static_cast<unsigned long long>(endereco - imagem.base));
    return QString::asprintf("%p", p);
}

QString TextoDaPilha(const QList<quintptr>& enderecos, const TImagem& imagem) {
    QStringList valores;
    for (quintptr e : enderecos) {
        // Counts the offsets kept, not the addresses visited, so library frames don't use up the
        // limit.
        if (valores.size() >= MaximoDaPilha) break;
        if (imagem.Contem(e)) valores << QString::asprintf("%llx", static_cast<unsigned long long>(e - imagem.base));
    }
    return valores.join(',');
}

QString TextoDoContexto(const TContextoTela& c, const QString& montando) {
    QString t = QStringLiteral("tela=") + (c.form.isEmpty() ? QStringLiteral("-") : c.form);
    t += QStringLiteral(" campo=");
    t += c.campo.isEmpty() ? QStringLiteral("-") : c.campo + QStringLiteral(" (") + c.classeCampo + ')';
    if (!montando.isEmpty()) t += QStringLiteral(" montando=") + montando;
    return t;
}
}

// C++ exceptions do not carry the address they were thrown from. The nearest
// place the trace can name is its caller: the first return address on the
// stack, past this routine's own frame, that lies inside the program's image.
__attribute__((noinline)) void RastrearExcecao(const QString& evento, const std::exception& e) {
    try {
        void* quadros[QuadrosCapturados];
        const int n = backtrace(quadros, QuadrosCapturados);
        QList<quintptr> pilha;
        // Entry 0 lies in this routine itself and would always be picked as the origin.
        for (int i = 1; i < n; ++i) pilha << reinterpret_cast<quintptr>(quadros[i]);

        const Rastro::TImagem imagem = Rastro::ImagemDoPrograma();
        // When no address falls inside the image, the nearest caller stands, printed without an
        // offset; an empty stack gives 0.
        quintptr origem = pilha.isEmpty() ? 0 : pilha.first();
        for (quintptr a : pilha)
            if (imagem.Contem(a)) {
                origem = a;
                break;
            }
        QString texto = ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e).trimmed();
        texto += QStringLiteral(" | em ") + Rastro::TextoDoEndereco(origem, imagem);
        texto += QStringLiteral(" | ") + Rastro::TextoDoContexto(ContextoAtual(), TelaEmMontagem());
        texto += QStringLiteral(" | pilha: ") + Rastro::TextoDaPilha(pilha, imagem);
        LogErro(QStringLiteral("Excecoes"), evento, texto);
    } catch (...) {
        // The trace never fails its caller.
    }
}

void DefinirTelaEmMontagem(const QString& titulo) {
    std::lock_guard<std::mutex> t(g_trava);
    g_telaEmMontagem = titulo;
}

QString TelaEmMontagem() {
    std::lock_guard<std::mutex> t(g_trava);
    return g_telaEmMontagem;
}

// An empty function removes the source, and traces then show "-" for screen and field.
void DefinirFonteContextoTela(std::function<TContextoTela()> fonte) {
    std::lock_guard<std::mutex> t(g_trava);
    g_fonteContexto = std::move(fonte);
}
