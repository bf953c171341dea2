/*
 * Turns each reading of the server watch into the look of a status bar item, and runs two timed
 * questions about leaving or rejoining the server. A reading enters through MostrarServidor, which
 * lets the offers arm or disarm themselves before the item is painted. Arming only stores a
 * deadline in ticks, with 0 meaning disabled; the timed questions open from Pulsar, which
 * therefore has to be called repeatedly. One flag, m_perguntando, keeps Pulsar and the menu
 * command from opening a question over another.
 */
#include "app/mainwindow/IndicadoresServidor.h"

#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "core/dialogs/Dialogo.h"
#include "ui/shell/BarraStatus.h"

namespace {
constexpr TCor Verde = 0x198754;
constexpr TCor Vermelho = 0xDC3545;
constexpr TCor Ambar = 0xB98900;
const QString Area = QStringLiteral("Principal");
const QString EventoOferta = QStringLiteral("oferta da copia na queda");

QString ComoTrabalha(TModoCopia modo) {
    switch (modo) {
    case TModoCopia::Remoto: return QStringLiteral("trabalhando pela cópia");
    case TModoCopia::CopiaConsulta: return QStringLiteral("consultando pela cópia");
    default: return QStringLiteral("vendendo pela cópia");
    }
}

void LogarFalha(const std::exception& e) {
    LogErro(Area, EventoOferta, QStringLiteral("Exception: ") + QString::fromUtf8(e.what()));
}
}  // namespace

// Works in two steps: the state picks the colours, then the mode picks the wording. The
// combination of a run on the copy with a watch that is off or local is settled first, because the
// switch below would send those two states to its default branch and leave the item blank.
TAparenciaStatus AparenciaDoServidor(const TLeituraServidor& l, TModoCopia modo) {
    TAparenciaStatus a;
    const bool naCopia = modo != TModoCopia::Servidor;
    if (naCopia && (l.Estado == TEstadoServidor::esDesligada || l.Estado == TEstadoServidor::esLocal)) {
        a.Ponto = Vermelho;
        a.CorTexto = AjustarTomDaCor(Vermelho, -25);
        a.Texto = QStringLiteral("Sem o servidor · ") + ComoTrabalha(modo);
        a.Dica = QStringLiteral("Este computador está trabalhando pela cópia do banco, e o Banco.ini dele não aponta o "
                                "servidor: sem esse endereço o sistema não tem como conferir se o servidor voltou.");
        return a;
    }
    switch (l.Estado) {
    case TEstadoServidor::esConectado:
        a.Ponto = Verde;
        a.CorTexto = AjustarTomDaCor(Verde, -35);
        break;
    case TEstadoServidor::esVerificando:
    case TEstadoServidor::esLento:
    case TEstadoServidor::esInstavel:
        a.Ponto = a.CorTexto = Ambar;
        break;
    case TEstadoServidor::esSemServidor:
        a.Ponto = Vermelho;
        a.CorTexto = AjustarTomDaCor(Vermelho, -25);
        break;
    // Reached by the off and local states only when the run is on the server. Text and hint stay
    // empty, so AplicarAparencia blanks the item.
    default:
        a.Limpar = true;
        return a;
    }
    // A run on the copy is not using the server even when the watch reaches it, so the connected
    // state gets its own title there; the other states keep the title of the reading.
    const QString titulo = naCopia && l.Estado == TEstadoServidor::esConectado ? QStringLiteral("Servidor no ar") : l.Titulo();
    if (modo == TModoCopia::Remoto) {
        a.Texto = titulo + QStringLiteral(" · trabalhando pela cópia");
        a.Dica = l.Dica() + QStringLiteral("\r\n") + QStringLiteral("Este computador trabalha sempre pela cópia do banco, e o ") +
                 QStringLiteral("servidor é só para sincronizar. O que a cópia não grava, grave pelo servidor: ") +
                 QStringLiteral("Acesso > Abrir pelo servidor.");
    } else if (naCopia) {
        a.Texto = titulo + QStringLiteral(" · ") + ComoTrabalha(modo);
        a.Dica = l.Dica();
        if (modo == TModoCopia::CopiaCaixa)
            a.Dica += QStringLiteral("\r\nEste computador segue vendendo pela cópia até a volta, que é pelo PDV: F1 > Voltar ao servidor.");
    } else {
        a.Texto = titulo;
        a.Dica = l.Dica();
    }
    return a;
}

TAparenciaStatus AparenciaDaInternet(bool on) {
    TAparenciaStatus a;
    a.Ponto = on ? Verde : Vermelho;
    a.CorTexto = AjustarTomDaCor(a.Ponto, on ? -35 : -25);
    a.Texto = on ? QStringLiteral("Internet ON") : QStringLiteral("Internet OFF");
    a.Dica = on ? QStringLiteral("Conexão com a internet (conferida a cada 5 s)")
                : QStringLiteral("Sem conexão com a internet (conferida a cada 5 s)");
    return a;
}

// With Limpar set it stops after the empty text and hint, so the clNenhuma defaults are not passed
// on as colours.
void AplicarAparencia(TBarraStatus& barra, const QString& id, const TAparenciaStatus& a) {
    barra.Definir(id, a.Texto, a.Dica);
    if (a.Limpar) return;
    barra.DefinirPonto(id, a.Ponto);
    barra.DefinirCorTexto(id, a.CorTexto);
}

// One shared instance, returned by reference so that it can be filled in at start-up.
// TOfertasCopia and TIndicadorServidor take their hooks by value, so a change made here later does
// not reach objects already built.
TGanchosCopia& GanchosCopia() {
    static TGanchosCopia g;
    return g;
}

// The role counts only when the run is on the copy. It is compared trimmed and in upper case, so "
// q " is a query role; any other text, empty included, gives CopiaCaixa. SempreNaCopia is asked
// for the query role alone.
TModoCopia ModoCopiaAtual(const TGanchosCopia& g) {
    if (!g.NaCopia()) return TModoCopia::Servidor;
    if (g.PapelDaCopia().trimmed().toUpper() != QLatin1String("Q")) return TModoCopia::CopiaCaixa;
    return g.SempreNaCopia() ? TModoCopia::Remoto : TModoCopia::CopiaConsulta;
}

TOfertasCopia::TOfertasCopia(TGanchosCopia ganchos) : m_g(std::move(ganchos)) {
    // The return timer exists only on the copy, and not for a remote back office (it has its menu item).
    const TModoCopia modo = ModoCopiaAtual(m_g);
    // Decided once, here: Pulsar moves this deadline only when it is not 0, so a run that starts
    // on the server or as Remoto never gets the return question.
    if (modo != TModoCopia::Servidor && modo != TModoCopia::Remoto) m_voltaEm = Relogio::Ticks() + IntervaloVoltaMs;
}

// A null date means nothing was refused yet. With 600 seconds of silence, a refusal at 10:00:00
// still holds at 10:09:59 and no longer at 10:10:00.
bool TOfertasCopia::NoSilencio(const QDateTime& recusa) const {
    return recusa.isValid() && recusa.secsTo(Relogio::Agora()) < SilencioAposRecusaS;
}

// States other than these two, such as slow or unstable, leave a pending offer as it is. Errors
// are logged here so that MostrarServidor still goes on to paint the item.
void TOfertasCopia::ReagirAoServidor(const TLeituraServidor& l) {
    try {
        if (m_g.NaCopia()) return;
        if (l.Estado == TEstadoServidor::esSemServidor) OferecerCopia();
        else if (l.Estado == TEstadoServidor::esConectado) m_ofertaEm = 0;
    } catch (const std::exception& e) {
        LogarFalha(e);
    }
}

namespace {
// Clears the flag on every way out, early returns and exceptions included. The flag is not
// counted, so callers test it before building the guard; a nested one would clear it too soon.
struct TPerguntando {
    explicit TPerguntando(bool& f) : flag(f) { flag = true; }
    ~TPerguntando() { flag = false; }
    bool& flag;
};
}

void TOfertasCopia::OferecerCopia() {
    try {
        if (m_g.NaCopia() || m_perguntando) return;
        if (!m_temTimerOferta && m_g.PapelDaCopia().trimmed().toUpper() == QLatin1String("Q")) m_temTimerOferta = true;
        // Arms only when disabled, so repeated readings do not push the question away: armed at
        // tick 5000 it is due at 6000, and a reading at 5400 leaves it at 6000.
        if (m_temTimerOferta && m_ofertaEm == 0) m_ofertaEm = Relogio::Ticks() + IntervaloOfertaMs;
    } catch (const std::exception& e) {
        LogarFalha(e);
    }
}

// The clock is read once for both checks. If the first question stays open for long, a return
// deadline that passed meanwhile waits for the next call.
void TOfertasCopia::Pulsar() {
    if (m_perguntando) return;
    TPerguntando perguntando(m_perguntando);
    const int64_t agora = Relogio::Ticks();
    if (m_ofertaEm != 0 && agora >= m_ofertaEm) {
        // The next deadline is set before the handler runs, so a handler that merely returns is
        // tried again: at tick 10000 the offer moves to 11000. A handler that wants to stop sets
        // the field to 0 itself.
        m_ofertaEm = agora + IntervaloOfertaMs;
        OfertaCopiaTimer();
    }
    if (m_voltaEm != 0 && agora >= m_voltaEm) {
        m_voltaEm = agora + IntervaloVoltaMs;
        VoltaDoServidorTimer();
    }
}

void TOfertasCopia::OfertaCopiaTimer() {
    // The deadline Pulsar has just set, kept so that it can be put back after a refusal.
    const int64_t proxima = m_ofertaEm;
    try {
        // The watch is read again because the server may have answered since the offer was armed.
        // The offer is dropped if the run is on the copy, or if the state is not "no server" and
        // SemResposta is also false.
        if (m_g.NaCopia() || (LerServidor().Estado != TEstadoServidor::esSemServidor && !SemResposta())) {
            m_ofertaEm = 0;
            return;
        }
        // Leaves the offer armed: the conditions are tested again about a second later, until the
        // silence ends and the window is free.
        if (NoSilencio(m_ofertaRecusadaEm) || !JanelaLivre()) return;
        m_ofertaEm = 0;
        if (m_g.PapelDaCopia().trimmed().toUpper() != QLatin1String("Q")) return;
        const QString titulo = QStringLiteral("Sem o servidor");
        LogInfo(Area, EventoOferta, QStringLiteral("o servidor parou de responder"));
        const bool seguir = Confirmar(
            titulo,
            QStringLiteral("O servidor parou de responder, mas este computador pode seguir pela cópia do banco que ele "
                           "guarda: as listas, os relatórios e as consultas.\r\n\r\nO sistema abre de novo pela cópia e as "
                           "telas abertas são fechadas. Pela cópia nada é gravado: cadastro, venda e financeiro esperam o "
                           "servidor voltar."),
            {}, {}, QStringLiteral("Seguir pela cópia"), QStringLiteral("Esperar o servidor"));
        if (!seguir) {
            m_ofertaRecusadaEm = Relogio::Agora();
            LogInfo(Area, EventoOferta, QStringLiteral("o operador preferiu esperar o servidor"));
            // Armed again, but NoSilencio holds the question back for ten minutes. If the server
            // came back while the question was open, the check at the top disarms the offer on the
            // next run.
            m_ofertaEm = proxima;
            return;
        }
        QString recusa;
        if (m_g.PodeAbrirNaCopia(recusa)) {
            LogInfo(Area, EventoOferta, QStringLiteral("o operador foi consultar pela copia"));
            // Done before the restart, so the lost-connection notice cannot raise the offer again
            // during it. If Reabrir fails, the deadline stays at 0 until OferecerCopia arms it
            // anew.
            m_g.LimparAvisoDeQueda();
            if (!m_g.Reabrir(true))
                MostrarErro(titulo, QStringLiteral("O sistema não conseguiu abrir de novo pela cópia. Feche e abra o sistema."));
            return;
        }
        // A copy that cannot be opened is treated like the operator's own refusal, so the same
        // warning is not repeated every second.
        m_ofertaRecusadaEm = Relogio::Agora();
        LogAviso(Area, EventoOferta, recusa);
        Avisar(titulo, recusa);
        m_ofertaEm = proxima;
    } catch (const std::exception& e) {
        LogarFalha(e);
    }
}

// Saying no here starts no silence period, since the operator opened the question by hand.
void TOfertasCopia::AbrirPeloServidorClick() {
    if (m_perguntando) return;
    TPerguntando perguntando(m_perguntando);
    const QString titulo = QStringLiteral("Abrir pelo servidor");
    if (!Confirmar(titulo,
                   QStringLiteral("O sistema abre de novo ligado ao servidor, e as telas abertas são fechadas. Pelo servidor "
                                  "tudo pode ser gravado, mas cada tela depende da rede (ou da VPN).\r\n\r\nNa próxima vez "
                                  "que o sistema for aberto, ele volta a trabalhar pela cópia deste computador."),
                   {}, {}, titulo, QStringLiteral("Continuar na cópia")))
        return;
    m_g.LimparAvisoDeQueda();
    QString mensagem;
    if (!m_g.ReabrirPeloServidor(mensagem)) Avisar(titulo, mensagem);
}

void TOfertasCopia::VoltaDoServidorTimer() {
    try {
        // Each early return keeps the deadline Pulsar set, so the conditions are tested again
        // after 15 seconds.
        if (!m_g.NaCopia() || NoSilencio(m_voltaRecusadaEm) || !JanelaLivre()) return;
        if (!m_g.PodeVoltarAoServidor()) return;
        const int64_t proxima = m_voltaEm;
        m_voltaEm = 0;  // never asked twice while the question is open
        const QString titulo = QStringLiteral("O servidor voltou");
        const QString antes = ModoCopiaAtual(m_g) == TModoCopia::CopiaConsulta
                                  ? QStringLiteral("Este computador estava consultando pela cópia do banco.")
                                  : QStringLiteral("Este computador estava trabalhando pela cópia do banco, e tudo o que "
                                                   "foi vendido sem o servidor já subiu.");
        const bool voltar = Confirmar(titulo, antes + QStringLiteral(" Abrir de novo ligado ao servidor?"), {}, {},
                                      QStringLiteral("Abrir pelo servidor"), QStringLiteral("Continuar na cópia"));
        // Put back before the answer is acted on: if Reabrir fails, the question can come again at
        // the next deadline, with no silence recorded.
        m_voltaEm = proxima;
        if (voltar) {
            LogInfo(Area, QStringLiteral("volta da consulta"), QStringLiteral("o operador voltou ao servidor"));
            // Registered before Reabrir, which restarts the program.
            m_g.PedirVoltaAoServidor();
            if (!m_g.Reabrir(false))
                MostrarErro(titulo, QStringLiteral("O sistema não conseguiu abrir de novo. Feche e abra o sistema."));
        } else {
            m_voltaRecusadaEm = Relogio::Agora();
            LogInfo(Area, QStringLiteral("volta da consulta"), QStringLiteral("o operador continuou na copia"));
        }
    } catch (const std::exception& e) {
        LogErro(Area, QStringLiteral("volta da consulta"), QString::fromUtf8(e.what()));
    }
}

TIndicadorServidor::TIndicadorServidor(TBarraStatus* barra, TOfertasCopia* ofertas, TGanchosCopia ganchos)
    : m_barra(barra), m_ofertas(ofertas), m_g(std::move(ganchos)) {
    // The subscription is keyed by this object and its callback captures it, so the destructor has
    // to cancel it. Both pointers are borrowed and may be null; when given, they must outlive this
    // object.
    TSentinelaConexao::Assinar(this, [this](const TLeituraServidor& l) { MostrarServidor(l); });
    MostrarServidor(TSentinelaConexao::Ler());
}

TIndicadorServidor::~TIndicadorServidor() { TSentinelaConexao::Cancelar(this); }

void TIndicadorServidor::MostrarServidor(const TLeituraServidor& l) {
    if (m_ofertas) m_ofertas->ReagirAoServidor(l);
    if (m_barra) AplicarAparencia(*m_barra, QStringLiteral("servidor"), AparenciaDoServidor(l, ModoCopiaAtual(m_g)));
}

void TIndicadorServidor::MostrarInternet(bool tem) {
    if (m_barra) AplicarAparencia(*m_barra, QStringLiteral("internet"), AparenciaDaInternet(tem));
}
