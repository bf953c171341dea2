/*
 * Writes the money of a service order into the cash book and, when a batch receives it, into that
 * batch's movements. The settings ContasDaEmpresaOS reads are handed to LancarCaixaOS with the
 * entry, and the text helpers build its history line. No function here opens or commits a
 * transaction, so a caller that wants both rows to stand or fall together must open one first.
 */
#include "services/os/CaixaOS.h"

#include "platform/base/Relogio.h"
#include "services/os/BancoOS.h"

using namespace BancoOS;

namespace {
// Zero and negative codes are bound as null, so an unset Plano of 0 writes no link at all.
QVariant ChaveOuNulo(int v) { return v > 0 ? QVariant(v) : QVariant(); }
}  // namespace

TContasDaEmpresaOS ContasDaEmpresaOS(TDados& d) {
    TConsulta q = Ler(d,
                      QStringLiteral("select coalesce(ID_PLANO_VENDA, 0), coalesce(ID_CAIXA_GERAL, 0), coalesce(COD_FPG_DINHEIRO, "
                                     "0) from EMPRESA where CODIGO = :E"),
                      {{"E", d.idEmpresa}});
    // With no row for the company the codes stay at 0, and LancarCaixaOS then writes plan and
    // account as null.
    if (q.Vazia()) return {};
    return {q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoInteiro()};
}

int LancarCaixaOS(TDados& d, const TLancamentoCaixaOS& l, const TContasDaEmpresaOS& contas) {
    // Read once, so both rows carry the same date and time even if midnight passes between the
    // inserts.
    const QDateTime agora = Relogio::Agora();
    const int codigo = d.Numerador(QStringLiteral("CAIXA"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    Executar(d,
             QStringLiteral("insert into CAIXA (CODIGO, EMISSAO, EMPRESA, DOC, HISTORICO, ENTRADA, SAIDA, HORA_EMISSAO, "
                            "ID_USUARIO, FKPLANO, FKCONTA, FPG, FK_OS, TRANSFERENCIA, TIPO_MOVIMENTO, ID_SUBCAIXA) values (:C, "
                            ":EMI, :EMP, :DOC, :H, :ENT, :SAI, :HORA, :U, :PLANO, :CONTA, :FPG, :OS, 0, 'OS', :LOTE)"),
             {{"C", codigo},
              {"EMI", agora.date()},
              {"EMP", d.idEmpresa},
              {"DOC", QString::number(l.OS)},
              {"H", l.Historico.left(50)},
              {"ENT", Dec(l.Entrada)},
              {"SAI", Dec(l.Saida)},
              {"HORA", agora.time()},
              {"U", d.idUsuario},
              {"PLANO", ChaveOuNulo(contas.Plano)},
              {"CONTA", ChaveOuNulo(contas.ContaGeral)},
              {"FPG", ChaveOuNulo(l.Forma)},
              {"OS", l.OS},
              {"LOTE", ChaveOuNulo(l.Lote)}});
    if (l.Lote <= 0) return codigo;
    Executar(d,
             QStringLiteral("insert into CONTAS_MOVIMENTO (CODIGO, ID_CONTA_CAIXA, ID_USUARIO, HISTORICO, DATA, HORA, ENTRADA, "
                            "SAIDA, FKVENDA, LOTE, TROCA, TROCO, FK_OS) values (:C, :CX, :U, :H, :D, :HORA, :ENT, :SAI, 0, :L, "
                            "0, 0, :OS)"),
             {{"C", d.CodigoContasMovimento()},
              {"CX", ChaveOuNulo(l.ContaCaixa)},
              {"U", d.idUsuario},
              {"H", (l.HistoricoLote.isEmpty() ? l.Historico : l.HistoricoLote).left(50)},
              {"D", agora.date()},
              {"HORA", agora.time()},
              {"ENT", Dec(l.Entrada)},
              {"SAI", Dec(l.Saida)},
              {"L", l.Lote},
              {"OS", l.OS}});
    return codigo;
}

int LoteDoOperador(const TDados& d) { return d.vidLote > 0 ? d.vidLote : d.Lote; }

QString SufixoDaForma(const QString& descricao) {
    const QString t = descricao.trimmed();
    return t.isEmpty() ? QString() : QStringLiteral(" - ") + t;
}

QString HistoricoOS(const QString& prefixo, int os, const QString& sufixo) {
    // The cut takes from the end, so a long suffix is shortened before the order number: "OS ", 12
    // and " - PIX" give "OS 12 - PIX".
    return (prefixo + QString::number(os) + sufixo).left(50);
}
