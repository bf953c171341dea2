#include "pos/FechamentoSemServidor.h"

#include "core/data/Dados.h"
#include "core/data/ExcecoesDados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "pos/CaixaPDV.h"
#include "schema/localcopy/ModoLocal.h"

namespace {
const QString kPDV = QStringLiteral("PDV");
const QString kPorConcluir = QStringLiteral("fechamento sem o servidor por concluir");
const QString kConcluir = QStringLiteral("concluir o fechamento sem o servidor");

QString Moeda(const Decimal& v) { return QString::number(v.ParaDouble(), 'f', 2); }

QString Classe(const std::exception& e) {
    const auto* x = dynamic_cast<const Excecao*>(&e);
    return x ? x->Classe() : QStringLiteral("Exception");
}

void InserirPendente(TDados& d, const TTurnoCaixa& t, const Decimal& contado) {
    TConsulta q(d.Conexao, QStringLiteral("insert into SYNC_FECHAMENTO_LOCAL (CODIGO, LOTE, USUARIO, CAIXA, FKEMPRESA, DECLARADO, "
                                          "FECHADO_EM, NO_ID, COMPUTADOR, SITUACAO) values (:CODIGO, :LOTE, :USUARIO, :CAIXA, "
                                          ":EMPRESA, :DECLARADO, :EM, :NO, :COMPUTADOR, 'P')"));
    // On the copy the sequence gives keys inside this computer's range, so the
    // row never meets another copy's on the server.
    q.Param(QStringLiteral("CODIGO")).ComoInteiro(
        d.NaCopia() ? d.Numerador(QStringLiteral("SYNC_FECHAMENTO_LOCAL"), QStringLiteral("CODIGO"), QStringLiteral("N"))
                    : d.ProximoCodigoGerador(QStringLiteral("SYNC_FECHAMENTO_LOCAL"), QStringLiteral("CODIGO"),
                                             QStringLiteral("GEN_SYNC_FECHAMENTO_LOCAL")));
    q.Param(QStringLiteral("LOTE")).ComoInteiro(t.Lote);
    q.Param(QStringLiteral("USUARIO")).ComoInteiro(t.Usuario);
    q.Param(QStringLiteral("CAIXA")).ComoInteiro(t.Caixa);
    q.Param(QStringLiteral("EMPRESA")).ComoInteiro(d.idEmpresa);
    q.Param(QStringLiteral("DECLARADO")).ComoDecimal(contado.Arredondado(2));
    q.Param(QStringLiteral("EM")).ComoDataHora(Relogio::Agora());
    q.Param(QStringLiteral("NO")).ComoTexto(d.Ganchos.IdDoNoDesteComputador().left(38));
    q.Param(QStringLiteral("COMPUTADOR")).ComoTexto(d.nometerminal.trimmed().left(35));
    q.Executar();
}

QList<TFechamentoPendente> LerPendentes(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select CODIGO, LOTE, coalesce(USUARIO, 0), coalesce(CAIXA, 0), coalesce(DECLARADO, 0) "
                                          "from SYNC_FECHAMENTO_LOCAL where SITUACAO = 'P' and NO_ID = :NO order by CODIGO"));
    q.Param(QStringLiteral("NO")).ComoTexto(d.Ganchos.IdDoNoDesteComputador());
    q.Abrir();
    QList<TFechamentoPendente> r;
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        r << TFechamentoPendente{q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoInteiro(),
                                 q.Campo(3).ComoInteiro(), q.Campo(4).ComoDecimal()};
    return r;
}

// The armed copy still uploading: the server does not have the whole shift yet.
bool FilaDaCopiaVazia() {
    if (!TModoLocal::CopiaArmada()) return true;
    int paradas = 0;
    const int fila = TModoLocal::ContarFilaDaCopia(paradas);
    if (fila < 0) {
        LogAviso(kPDV, kPorConcluir, QStringLiteral("nao deu para ler a fila da copia armada: fica para a proxima abertura pelo servidor"));
        return false;
    }
    if (fila > 0) {
        LogAviso(kPDV, kPorConcluir,
                 QStringLiteral("a copia armada tem %1 gravacao(oes) por subir (%2 estacionada(s)): fica para a proxima abertura pelo "
                                "servidor")
                     .arg(fila)
                     .arg(paradas));
        return false;
    }
    return true;
}

TTurnoCaixa TurnoDoPendente(TDados& d, const TFechamentoPendente& p) {
    TTurnoCaixa t;
    t.Lote = p.Lote;
    t.Usuario = p.Usuario;
    t.Caixa = p.Caixa;
    TConsulta q(d.Conexao, QStringLiteral("select (select first 1 LOGIN from USUARIOS where CODIGO = :U), (select first 1 DESCRICAO "
                                          "from CONTAS where CODIGO = :C) from RDB$DATABASE"));
    q.Param(QStringLiteral("U")).ComoInteiro(p.Usuario);
    q.Param(QStringLiteral("C")).ComoInteiro(p.Caixa);
    q.Abrir();
    t.Login = q.Campo(0).ComoTexto().trimmed();
    t.Conta = q.Campo(1).ComoTexto().trimmed();
    return t;
}

// Take and complete in one write: the row goes 'P' -> 'C' at the commit, and
// only the program whose conditional update changed it goes on.
bool Completar(TDados& d, const TFechamentoPendente& p, TConclusaoFechamento& c, bool& tomou) {
    QString avisoDoAcerto;
    d.GravarAtomico(
        QStringLiteral("conclusao do fechamento sem servidor lote %1").arg(p.Lote),
        [&] {
            tomou = false;
            TConsulta toma(d.Conexao, QStringLiteral("update SYNC_FECHAMENTO_LOCAL set SITUACAO = 'E' where CODIGO = :C and SITUACAO = 'P'"));
            toma.Param(QStringLiteral("C")).ComoInteiro(p.Codigo);
            toma.Executar();
            if (toma.RegistrosAfetados() == 0) return;
            tomou = true;
            LogPasso(kPDV, kConcluir,
                     QStringLiteral("lote %1 | usuario %2 | caixa %3 | dinheiro contado %4")
                         .arg(p.Lote)
                         .arg(p.Usuario)
                         .arg(p.Caixa)
                         .arg(Moeda(p.Declarado)));
            TResumoCaixa resumo(d, TurnoDoPendente(d, p), 1, false);
            resumo.Contado = p.Declarado;
            resumo.MontarResumo(true);
            c.Esperado = resumo.SaldoEmDinheiro();
            resumo.GravarLinhaResumo(QStringLiteral("FECHAMENTO DE CAIXA (SEM SERVIDOR)"));
            resumo.RecarregarLinhas();
            resumo.LancarFechamentoNoCaixa();
            c.Diferenca = (p.Declarado - c.Esperado).Arredondado(2);
            TConsulta fim(d.Conexao, QStringLiteral("update SYNC_FECHAMENTO_LOCAL set SITUACAO = 'C', CONCLUIDO_EM = :EM, ESPERADO = :E, "
                                                    "DIFERENCA = :D, ERRO = null where CODIGO = :C"));
            fim.Param(QStringLiteral("EM")).ComoDataHora(Relogio::Agora());
            fim.Param(QStringLiteral("E")).ComoDecimal(c.Esperado.Arredondado(2));
            fim.Param(QStringLiteral("D")).ComoDecimal(c.Diferenca);
            fim.Param(QStringLiteral("C")).ComoInteiro(p.Codigo);
            fim.Executar();
            c.Concluido = true;
            avisoDoAcerto = resumo.AvisoDoAcerto;
        },
        [&] {
            TConsulta q(d.Conexao, QStringLiteral("select SITUACAO from SYNC_FECHAMENTO_LOCAL where CODIGO = :C"));
            q.Param(QStringLiteral("C")).ComoInteiro(p.Codigo);
            q.Abrir();
            return !q.Vazia() && q.Campo(0).ComoTexto().trimmed() == QLatin1String("C");
        });
    if (!avisoDoAcerto.isEmpty()) Avisar(QString::fromUtf8("Atenção"), avisoDoAcerto);
    return tomou;
}

// After the rollback: the row is left 'E' with why it stopped, for a manager.
void GuardarErro(TDados& d, const TFechamentoPendente& p, const QString& mensagem) {
    try {
        d.GravarAtomico(QStringLiteral("erro do fechamento sem servidor lote %1").arg(p.Lote), [&] {
            TConsulta q(d.Conexao, QStringLiteral("update SYNC_FECHAMENTO_LOCAL set SITUACAO = 'E', ERRO = :ERRO where CODIGO = :C and "
                                                  "SITUACAO = 'P'"));
            q.Param(QStringLiteral("ERRO")).ComoTexto(mensagem.left(500));
            q.Param(QStringLiteral("C")).ComoInteiro(p.Codigo);
            q.Executar();
        });
    } catch (const std::exception& e) {
        LogErro(kPDV, QStringLiteral("concluir o fechamento sem o servidor: guardar o erro"), Classe(e) + QStringLiteral(": ") + MensagemDaExcecao(e));
    }
}

void Contar(const TConclusaoFechamento& c) {
    if (c.Concluido) {
        Informar(QStringLiteral("Fechamento sem o servidor"),
                 QString::fromUtf8("O fechamento do caixa (lote %1) feito sem o servidor foi concluído com o movimento do turno inteiro."
                                   "\r\n\r\nDinheiro contado: %2\r\nDinheiro esperado: %3\r\nDiferença: %4")
                     .arg(c.Fechamento.Lote)
                     .arg(MascaraMoeda(c.Fechamento.Declarado), MascaraMoeda(c.Esperado), MascaraMoeda(c.Diferenca)));
        return;
    }
    Avisar(QStringLiteral("Fechamento sem o servidor"),
           QString::fromUtf8("O fechamento do caixa (lote %1) feito sem o servidor não pôde ser concluído. Confira o Livro Caixa desse "
                             "lote ou chame o suporte: o motivo está no log do dia.")
               .arg(c.Fechamento.Lote));
}
}  // namespace

TResultadoFechamento FecharSemServidor(TDados& d, TResumoCaixa& r, int vendaAberta) {
    r.ConferirContado();
    if (!r.ValidarTipoFechamento()) return TResultadoFechamento::NadaGravado;
    const TTurnoCaixa& t = r.Turno();
    LogPasso(kPDV, QStringLiteral("fechar o caixa sem o servidor"),
             QStringLiteral("lote %1 | usuario %2 | dinheiro contado %3").arg(t.Lote).arg(t.Usuario).arg(Moeda(r.Contado)));
    bool fechou = false;
    d.GravarAtomico(
        QStringLiteral("fechamento sem servidor lote %1").arg(t.Lote),
        [&] {
            fechou = false;
            if (!r.TravarTurno()) return;
            r.GravarLinhaResumo(QStringLiteral("FECHAMENTO DE CAIXA SEM SERVIDOR"));
            InserirPendente(d, t, r.Contado);
            fechou = FecharCaixaPDV(d, vendaAberta);
        },
        [&] { return !r.TurnoAberto(); });
    r.RecarregarLinhas();
    if (!fechou) return TResultadoFechamento::JaFechado;
    LogInfo(kPDV, QStringLiteral("caixa fechado sem o servidor"),
            QStringLiteral("lote %1 | dinheiro contado %2: o resumo completo sai quando o servidor voltar").arg(t.Lote).arg(Moeda(r.Contado)));
    return TResultadoFechamento::Fechado;
}

QList<TConclusaoFechamento> ConcluirPendentesSemServidor(TDados& d) {
    QList<TConclusaoFechamento> feitos;
    if (TModoLocal::Ativo()) return feitos;
    QList<TFechamentoPendente> pendentes;
    try {
        pendentes = LerPendentes(d);
    } catch (const std::exception& e) {
        LogAviso(kPDV, kPorConcluir, MensagemDaExcecao(e));
        return feitos;
    }
    if (pendentes.isEmpty() || !FilaDaCopiaVazia()) return feitos;
    for (const TFechamentoPendente& p : pendentes) {
        TConclusaoFechamento c;
        c.Fechamento = p;
        bool tomou = false;
        try {
            if (!Completar(d, p, c, tomou)) continue;
        } catch (const std::exception& e) {
            // Another program holding the row past the lock wait is taking it:
            // the row is theirs, not a failure of this one.
            if (!tomou && (EhConflitoDeTrava(e) || dynamic_cast<const EConflitoDeGravacao*>(&e))) {
                LogAviso(kPDV, kPorConcluir, QStringLiteral("lote %1 | outro computador esta concluindo").arg(p.Lote));
                continue;
            }
            LogErro(kPDV, kConcluir, QStringLiteral("lote %1 | %2: %3").arg(p.Lote).arg(Classe(e), MensagemDaExcecao(e)));
            GuardarErro(d, p, MensagemDaExcecao(e));
            c.Concluido = false;
        }
        if (c.Concluido)
            LogInfo(kPDV, QStringLiteral("fechamento sem o servidor concluido"),
                    QStringLiteral("lote %1 | dinheiro contado %2 | esperado %3 | diferenca %4")
                        .arg(p.Lote)
                        .arg(Moeda(p.Declarado), Moeda(c.Esperado), Moeda(c.Diferenca)));
        Contar(c);
        feitos << c;
    }
    return feitos;
}
