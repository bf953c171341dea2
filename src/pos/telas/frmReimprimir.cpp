/*
 * Supplies the NFC-e side of the reprint window: the texts and columns, the query for the period
 * and the printing of one note. TJanelaReimpressao receives the first through its constructor and
 * the other two as overrides. Refusals and print failures leave ImprimirCodigo as exceptions.
 */
#include "pos/telas/frmReimprimir.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/Excecao.h"
#include "pos/ConsultasPDV.h"
#include "pos/ReimpressaoPDV.h"

namespace {
const QString kReimpressao = QStringLiteral("Reimpressao");
}

// Field names and column titles are two parallel lists: the third field, CLIENTE, goes with the
// third title, so they must grow or shrink together.
TfrmReimprimir::TfrmReimprimir(TDados& dados, QWidget* dono)
    : TJanelaReimpressao(dados,
                         {QStringLiteral("frmReimprimir"), QStringLiteral("Reimprimir NFC-e"),
                          QString::fromUtf8("As NFC-e transmitidas ou em contingência no período: escolha a nota e "
                                            "reimprima o cupom."),
                          QString::fromUtf8("F2 · Pesquisar NFCe"), QString::fromUtf8("F3 · Imprimir NFC-e"),
                          {QStringLiteral("NUMERO"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("CLIENTE"),
                           QStringLiteral("TOTAL")},
                          {QString::fromUtf8("Número"), QString::fromUtf8("Emissão"), QStringLiteral("Cliente"),
                           QStringLiteral("Total")}},
                         dono) {}

void TfrmReimprimir::PrepararLista(const QDate& de, const QDate& ate, TConsulta& consulta) {
    PrepararNFCeParaReimprimir(d, de, ate, consulta);
}

// A code of zero or less means no note was selected. A note that can no longer be read gets its
// own message, before anything is sent to print.
void TfrmReimprimir::ImprimirCodigo(int codigo) {
    if (codigo <= 0) throw Excecao(QStringLiteral("Selecione a NFC-e que deseja reimprimir."));
    const std::optional<TNFCeParaReimprimir> nota = LerNFCeParaReimprimir(d, codigo);
    if (!nota) throw Excecao(QString::fromUtf8("NFC-e não encontrado!"));
    LogPasso(kReimpressao, QStringLiteral("reimprimir NFCe"), QStringLiteral("codigo=%1 numero=%2").arg(codigo).arg(nota->Numero));
    const QString qual = QStringLiteral("codigo=%1 numero=%2 serie=%3").arg(codigo).arg(nota->Numero).arg(nota->Serie);
    // The failure is logged with the note's status and the size of its XML, counted in UTF-8
    // bytes, then rethrown, so the success entry below is written only after printing returned
    // normally.
    try {
        ImpressaoNFe::ImprimirNFe(d.Conexao, d.idEmpresa, NomeDoTerminal(d), nota->Xml, nota->Situacao, QStringLiteral("NFCe"),
                                  nota->TribFederal, nota->TribMunicipal, nota->TribEstadual);
    } catch (const std::exception& e) {
        LogErro(kReimpressao, QStringLiteral("falha ao reimprimir NFCe"),
                qual + QStringLiteral(" situacao=%1 xml=%2 bytes | %3")
                           .arg(nota->Situacao)
                           .arg(nota->Xml.toUtf8().size())
                           .arg(MensagemDaExcecao(e)));
        throw;
    }
    LogInfo(kReimpressao, QStringLiteral("NFCe reimpressa"), qual);
}
