#include "purchases/entrada/FinalizacaoXml.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/XmlNFe.h"
#include "purchases/entrada/CompraController.h"
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/entrada/CustoDaLinha.h"
#include "purchases/entrada/FatorEmbalagem.h"
#include "purchases/entrada/LinhaDoBanco.h"
#include "registers/Travas.h"

#include <QHash>
#include <algorithm>

using namespace LinhaDoBanco;

namespace FinalizacaoXml {
namespace {
const QString kArea = QStringLiteral("Compras");
const QString kAtencao = QString::fromUtf8("Atenção");
QString S(const char* s) { return QString::fromLatin1(s); }

bool FinalizadaExiste(TDados& d, const TLinha& m) {
    return !Ler(d, S("SELECT FIRST 1 ID FROM COMPRA WHERE TRIM(NR_NOTA) = :N AND FORNECEDOR = :F AND STATUS = 'F'"),
                {{S("N"), Txt(m, "NOTA_FISCAL")}, {S("F"), Int(m, "ID_FORNECEDOR")}})
                .isEmpty();
}

TRecusa Conferir(TDados& d, const TLinha& m, const QList<TLinha>& linhas) {
    if (m.isEmpty() || linhas.isEmpty()) return TRecusa::Aviso(kAtencao, QString::fromUtf8("Nenhuma nota em conferência: busque o XML (F2)."));
    if (Txt(m, "CFOP").isEmpty()) return TRecusa::Aviso(kAtencao, S("Informe o CFOP de entrada antes de finalizar."));
    if (FinalizadaExiste(d, m))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("Já existe uma compra lançada com este número de nota para este fornecedor."));
    for (const TLinha& l : linhas)
        if (Int(l, "ID_PRODUTO_LOC") <= 0)
            return TRecusa::Aviso(kAtencao, QString::fromUtf8("Ainda há itens sem produto vinculado. Vincule ou cadastre todos antes de "
                                                              "finalizar a nota."));
    return {};
}

void AtualizarVinculos(TDados& d, int fornecedor, const QList<TLinha>& linhas) {
    for (const TLinha& l : linhas) {
        const int produto = Int(l, "ID_PRODUTO_LOC");
        const QString codigo = Txt(l, "ID_PRODUTO_FOR");
        QList<TLinha> r = Ler(d, S("SELECT FIRST 1 ID_PRODUTO_LOCAL FROM XMLPRODUTO WHERE ID_FORNECEDOR = :F AND ID_PRODUTO_FORN = :C "
                                   "AND FKEMPRESA = :E"),
                              {{S("F"), fornecedor}, {S("C"), codigo}, {S("E"), d.idEmpresa}});
        int alvo = produto;
        if (r.isEmpty()) {
            Inserir(d, S("XMLPRODUTO"), {{S("FKEMPRESA"), d.idEmpresa}, {S("ID_FORNECEDOR"), fornecedor},
                                         {S("ID_PRODUTO_LOCAL"), produto}, {S("ID_PRODUTO_FORN"), codigo}});
        } else {
            const int atual = Int(r[0], "ID_PRODUTO_LOCAL");
            alvo = atual;
            const bool existe = !Ler(d, S("SELECT CODIGO FROM PRODUTO WHERE CODIGO = :P"), {{S("P"), atual}}).isEmpty();
            if (atual != produto && !existe) {
                const bool jaTem = !Ler(d, S("SELECT 1 FROM XMLPRODUTO WHERE ID_FORNECEDOR = :F AND ID_PRODUTO_FORN = :C AND "
                                             "ID_PRODUTO_LOCAL = :P"),
                                        {{S("F"), fornecedor}, {S("C"), codigo}, {S("P"), produto}})
                                         .isEmpty();
                if (jaTem) {
                    LogAviso(kArea, S("de-para orfao nao repontado"), QStringLiteral("cProd=%1 | o produto %2 ja tem linha propria").arg(codigo).arg(produto));
                    alvo = produto;
                } else {
                    TConsulta q(d.Conexao, S("UPDATE XMLPRODUTO SET ID_PRODUTO_LOCAL = :N WHERE ID_FORNECEDOR = :F AND "
                                             "ID_PRODUTO_FORN = :C AND ID_PRODUTO_LOCAL = :A"));
                    q.Param(S("N")).ComoInteiro(produto);
                    q.Param(S("F")).ComoInteiro(fornecedor);
                    q.Param(S("C")).ComoTexto(codigo);
                    q.Param(S("A")).ComoInteiro(atual);
                    q.Executar();
                    LogInfo(kArea, S("de-para orfao repontado"), QStringLiteral("cProd=%1 | produto %2 -> %3").arg(codigo).arg(atual).arg(produto));
                    alvo = produto;
                }
            }
        }
        TConsulta u(d.Conexao, S("UPDATE XMLPRODUTO SET UN_E = :UE, UN_S = :US, FK_GRUPO = :G, QTD_E = 1, QTD_S = :Q WHERE "
                                 "ID_FORNECEDOR = :F AND ID_PRODUTO_FORN = :C AND ID_PRODUTO_LOCAL = :P"));
        u.Param(S("UE")).ComoTexto(Txt(l, "UND_E"));
        u.Param(S("US")).ComoTexto(Txt(l, "UND_S"));
        u.Param(S("G")).ComoInteiro(Int(l, "FK_GRUPO"));
        u.Param(S("Q")).ComoDecimal(Dec(l, "QUANT_S").Arredondado(2));
        u.Param(S("F")).ComoInteiro(fornecedor);
        u.Param(S("C")).ComoTexto(codigo);
        u.Param(S("P")).ComoInteiro(alvo);
        u.Executar();
    }
}

// Stock moves only where the line's flag, else the header's, is not 'N'.
bool MoveEstoque(const TLinha& item, const QString& geraEsCabecalho) {
    const QString linha = Txt(item, "GERA_ES");
    const QString efetivo = linha.isEmpty() ? geraEsCabecalho : linha;
    return geraEsCabecalho != QLatin1String("N") && efetivo != QLatin1String("N");
}

void MovimentarItem(TDados& d, const TLinha& item, const QString& geraEs, int sinal, const QString& transacao, const QString& motivo) {
    if (!MoveEstoque(item, geraEs)) return;
    const int produto = Int(item, "FK_PRODUTO");
    const Decimal qtd = Dec(item, "QTD");
    if (produto <= 0 || qtd.EhZero()) return;
    const Decimal delta = sinal < 0 ? -qtd : qtd;
    TCompraController::SomarEstoqueProduto(d, produto, delta);
    TCompraController::SomarEstoqueGrade(d, Int(item, "FK_GRADE_PRODUTO"), delta);
    TCompraController::GravarKardex(d, produto, sinal < 0 ? S("S") : S("E"), qtd, transacao, motivo);
}

int Materializar(TDados& d, const TLinha& m, const QList<TLinha>& linhas, double margemDaNota) {
    const QString nota = Txt(m, "NOTA_FISCAL");
    const int fornecedor = Int(m, "ID_FORNECEDOR");
    const QList<TLinha> rascunho = Ler(d, S("SELECT FIRST 1 ID, GERA_ES, GERA_CP, STATUS FROM COMPRA WHERE TRIM(NR_NOTA) = :N AND "
                                            "FORNECEDOR = :F AND COALESCE(STATUS, 'A') NOT IN ('F', 'C') ORDER BY ID"),
                                       {{S("N"), nota}, {S("F"), fornecedor}});
    const QList<TLinha> empresa = Ler(d, S("SELECT NT_COMPRA_IMP_CUSTO, ATUALIZA_PR_VENDA FROM EMPRESA WHERE CODIGO = :E"), {{S("E"), d.idEmpresa}});
    const QString impCusto = empresa.isEmpty() ? QString() : Txt(empresa[0], "NT_COMPRA_IMP_CUSTO").toUpper();
    const QString atualizaPv = empresa.isEmpty() ? QString() : Txt(empresa[0], "ATUALIZA_PR_VENDA").toUpper();
    int compra = 0;
    QString geraEs = S("S"), geraCp = S("S"), status = S("A");
    TLinha cab{{S("EMPRESA"), d.idEmpresa},
               {S("DTEMISSAO"), m.value(S("DATA_EMISSAO_NF"))},
               {S("FORNECEDOR"), fornecedor},
               {S("MODELO"), Txt(m, "MODELO")},
               {S("SERIE"), Txt(m, "SERIE")},
               {S("CHAVE"), Txt(m, "CHAVE")},
               {S("NR_NOTA"), nota.left(15)},
               {S("FRETE"), V(Dec(m, "FRETE"))},
               {S("SUBTOTAL"), V(Dec(m, "SUB_TOTAL"))},
               {S("DESPESAS"), V(Dec(m, "OUTRAS_DESPESAS"))},
               {S("SEGURO"), V(Dec(m, "SEGURO"))},
               {S("DESCONTO"), V(Dec(m, "DESCONTO"))},
               {S("BASE_IPI"), V(Dec(m, "BASE_IPI"))},
               {S("BASE_ICM"), V(Dec(m, "BASE_ICMS"))},
               {S("BASE_ST"), V(Dec(m, "BASE_ST"))},
               {S("BASE_PIS"), V(Dec(m, "BASE_PIS"))},
               {S("BASE_COF"), V(Dec(m, "BASE_COFINS"))},
               {S("TOTAL_IPI"), V(Dec(m, "TOTAL_IPI"))},
               {S("TOTAL_ICM"), V(Dec(m, "TOTAL_ICMS"))},
               {S("TOTAL_ST"), V(Dec(m, "TOTAL_ST"))},
               {S("TOTAL_PIS"), V(Dec(m, "TOTAL_PIS"))},
               {S("TOTAL_COF"), V(Dec(m, "TOTAL_COFINS"))},
               {S("TOTAL"), V(Dec(m, "TOTAL"))},
               {S("LEUXML"), S("S")},
               {S("AJUSTA_PC"), impCusto == QLatin1String("N") ? S("N") : S("S")},
               {S("AJUSTA_PV"), margemDaNota > 0 ? S("S") : (atualizaPv == QLatin1String("N") ? S("N") : S("S"))},
               {S("XML"), m.value(S("XML"))}};
    if (!rascunho.isEmpty()) {
        compra = Int(rascunho[0], "ID");
        geraEs = Txt(rascunho[0], "GERA_ES").isEmpty() ? S("S") : Txt(rascunho[0], "GERA_ES");
        geraCp = Txt(rascunho[0], "GERA_CP").isEmpty() ? S("S") : Txt(rascunho[0], "GERA_CP");
        status = Txt(rascunho[0], "STATUS").isEmpty() ? S("A") : Txt(rascunho[0], "STATUS");
        Atualizar(d, S("COMPRA"), S("ID"), compra, cab);
        // The draft's lines are rebuilt: what they put in stock goes out first.
        for (const TLinha& antigo : Ler(d, S("SELECT * FROM COMPRA_ITENS WHERE FK_COMPRA = :C ORDER BY ITEM"), {{S("C"), compra}}))
            MovimentarItem(d, antigo, geraEs, -1, S("REPROC.COMPRA ") + QString::number(compra), S("Refinalizacao da nota ") + nota);
        TConsulta apaga(d.Conexao, S("DELETE FROM COMPRA_ITENS WHERE FK_COMPRA = :C"));
        apaga.Param(S("C")).ComoInteiro(compra);
        apaga.Executar();
    } else {
        compra = d.Numerador(S("COMPRA"), S("ID"), S("N"));
        cab.insert(S("ID"), compra);
        cab.insert(S("STATUS"), S("A"));
        cab.insert(S("DTENTRADA"), Relogio::Agora().date());
        cab.insert(S("GERA_CP"), S("S"));
        cab.insert(S("GERA_ES"), S("S"));
        cab.insert(S("EHFISCAL"), S("N"));
        Inserir(d, S("COMPRA"), cab);
    }
    int item = 0;
    for (const TLinha& l : linhas) {
        const Decimal qtd = Dec(l, "QTD_TOTAL");
        const QString cfop = Txt(l, "CFOP").isEmpty() ? Txt(m, "CFOP") : Txt(l, "CFOP");
        TLinha i{{S("ID"), d.Numerador(S("COMPRA_ITENS"), S("ID"), S("N"))},
                 {S("ITEM"), ++item},
                 {S("FK_COMPRA"), compra},
                 {S("EMPRESA"), d.idEmpresa},
                 {S("GERA_CP"), geraCp},
                 {S("GERA_ES"), geraEs},
                 {S("SITUACAO"), status},
                 {S("FK_PRODUTO"), Int(l, "ID_PRODUTO_LOC")},
                 {S("FK_PRODUTO_FORN"), Txt(l, "ID_PRODUTO_FOR").left(30)},
                 {S("FK_GRADE_PRODUTO"), Int(l, "FK_GRADE_PRODUTO")},
                 {S("CFOP"), cfop.isEmpty() ? S("....") : cfop},
                 {S("CST_ICM"), Txt(l, "CST_ICMS").isEmpty() ? S("...") : Txt(l, "CST_ICMS")},
                 {S("CST_PIS"), Txt(l, "CST_PIS")},
                 {S("CST_COF"), Txt(l, "CST_COFINS")},
                 {S("CST_IPI"), Txt(l, "CST_IPI")},
                 {S("QTD"), V(qtd)},
                 {S("E_MEDIO"), V(qtd)},
                 {S("VL_ITEM"), V(Dec(l, "VL_ITEM"))},
                 {S("VL_UNITARIO"), V(qtd > Decimal() ? Dec(l, "VL_ITEM").Dividido(qtd, 6) : Dec(l, "PRECO_S"))},
                 {S("FRETE1"), V(Dec(l, "FRETE"))},
                 {S("DESPESA"), V(Dec(l, "DESPESAS"))},
                 {S("SEGURO"), V(Dec(l, "SEGURO"))},
                 {S("DESCONTO"), V(Dec(l, "DESCONTO"))},
                 {S("PR_VENDA"), V(Dec(l, "PR_VENDA"))},
                 {S("PRECO_CUSTO"), V(Dec(l, "PRECO_CUSTO"))},
                 {S("PR_MARGEM"), V(Dec(l, "PR_MARGEM"))},
                 {S("PR_SUGESTAO"), V(Dec(l, "PR_SUGESTAO"))},
                 {S("PR_ANTERIOR"), V(Dec(l, "PR_ANTERIOR"))},
                 {S("PR_VENDA_ANTERIOR"), V(Dec(l, "PR_VENDA_ANTERIOR"))},
                 {S("FK_USUARIO"), d.idUsuario}};
        for (const char* t : {"IPI", "ICMS", "ST", "PIS"}) {
            const QString x = QString::fromLatin1(t);
            i.insert(S("BASE_") + x, V(Dec(l, ("BASE_" + x).toLatin1().constData())));
            i.insert(S("ALIQ_") + x, V(Dec(l, ("ALIQ_" + x).toLatin1().constData())));
            i.insert(S("VL_") + x, V(Dec(l, ("VL_" + x).toLatin1().constData())));
        }
        i.insert(S("BASE_COF"), V(Dec(l, "BASE_COFINS")));
        i.insert(S("ALIQ_COF"), V(Dec(l, "ALIQ_COFINS")));
        i.insert(S("VL_COF"), V(Dec(l, "VL_COFINS")));
        Inserir(d, S("COMPRA_ITENS"), i);
        MovimentarItem(d, i, geraEs, +1, S("COMPRA ") + QString::number(compra), S("Entrada da nota ") + nota);
    }
    return compra;
}

// The ST retained per stock unit, from the note's items, on each product.
void LevarSTRetidoAoCadastro(TDados& d, const TLinha& m, const QList<TLinha>& linhas) {
    const QByteArray xml = m.value(S("XML")).toString().toUtf8();
    if (xml.trimmed().isEmpty()) {
        LogAviso(kArea, S("ICMS-ST retido nao levado ao cadastro"), S("o rascunho da nota esta sem o XML"));
        return;
    }
    TNFe nota;
    try {
        nota = LerXmlNFe(xml);
    } catch (const Excecao& e) {
        LogAviso(kArea, S("ICMS-ST retido nao levado ao cadastro"), S("o XML do rascunho nao tem nota legivel"));
        return;
    }
    struct TST {
        QString cProd;
        bool temST = false, usado = false;
        Decimal pst, vsubst, vbc, vicms;
    };
    QList<TST> itens;
    for (const TDet& det : nota.infNFe.det) {
        const TICMS& i = det.imposto.ICMS;
        TST s;
        s.cProd = det.prod.cProd.trimmed();
        const QString cst = i.CST.trimmed();
        if ((cst == S("10") || cst == S("30") || cst == S("70")) && i.pICMSST.value_or(Decimal()) > Decimal()) {
            s = {s.cProd, true, false, *i.pICMSST, i.vICMS.value_or(Decimal()), i.vBCST.value_or(Decimal()), i.vICMSST.value_or(Decimal())};
        } else if (cst == S("60") && i.pST.value_or(Decimal()) > Decimal()) {
            s = {s.cProd, true, false, *i.pST, i.vICMSSubstituto.value_or(Decimal()), i.vBCSTRet.value_or(Decimal()),
                 i.vICMSSTRet.value_or(Decimal())};
        }
        itens.append(s);
    }
    struct TSTProduto {
        Decimal pst, vsubst, vbc, vicms, qtd;
    };
    QMap<int, TSTProduto> produtos;
    for (const TLinha& l : linhas) {
        for (TST& s : itens) {
            if (s.usado || s.cProd != Txt(l, "ID_PRODUTO_FOR")) continue;
            s.usado = true;
            if (s.temST && Int(l, "ID_PRODUTO_LOC") > 0 && Dec(l, "QTD_TOTAL") > Decimal()) {
                TSTProduto& p = produtos[Int(l, "ID_PRODUTO_LOC")];
                p.pst = s.pst;
                p.vsubst += s.vsubst;
                p.vbc += s.vbc;
                p.vicms += s.vicms;
                p.qtd += Dec(l, "QTD_TOTAL");
            }
            break;
        }
    }
    const int soltos = int(std::count_if(itens.begin(), itens.end(), [](const TST& s) { return s.temST && !s.usado; }));
    if (soltos > 0)
        LogAviso(kArea, S("Item com ICMS-ST sem linha no rascunho"), QStringLiteral("%1 item(ns) da nota: o retido deles nao foi ao cadastro").arg(soltos));
    QStringList codigos;
    for (auto it = produtos.begin(); it != produtos.end(); ++it) {
        TConsulta q(d.Conexao, S("UPDATE PRODUTO SET PST_RET = :P, VICMS_SUBSTITUTO = :S, VBCSTRET = :B, VICMSSTRET = :V WHERE CODIGO = :C"));
        q.Param(S("P")).ComoDecimal(it->pst);
        q.Param(S("S")).ComoDecimal(it->vsubst.Dividido(it->qtd, 2));
        q.Param(S("B")).ComoDecimal(it->vbc.Dividido(it->qtd, 2));
        q.Param(S("V")).ComoDecimal(it->vicms.Dividido(it->qtd, 2));
        q.Param(S("C")).ComoInteiro(it.key());
        q.Executar();
        if (codigos.size() < 20) codigos << QString::number(it.key());
    }
    if (!produtos.isEmpty())
        LogInfo(kArea, S("ICMS-ST retido levado ao cadastro"),
                QStringLiteral("%1 produto(s), por unidade de estoque: %2").arg(produtos.size()).arg(codigos.join(' ')));
}
}  // namespace

QStringList LinhasEmEmbalagem(TDados& d) {
    const QList<TLinha> linhas = ConferenciaXml::Linhas(d);
    QList<double> precos;
    for (const TLinha& l : linhas)
        if (Dec(l, "PRECO_E") > Decimal()) precos << Dec(l, "PRECO_E").ParaDouble();
    std::sort(precos.begin(), precos.end());
    const double mediana = precos.isEmpty() ? 0 : precos[precos.size() / 2];
    QStringList r;
    for (const TLinha& l : linhas) {
        TLinhaEntrada e{Txt(l, "UND_E"), Txt(l, "UND_S"), Dec(l, "QUANT_E").ParaDouble(), Dec(l, "QUANT_S").ParaDouble(),
                        Txt(l, "DESCRICAO_LOCAL"), Txt(l, "DESCRICAO_FORNECEDOR"), Dec(l, "PRECO_E").ParaDouble(), mediana};
        if (e.EntraComoEmbalagem())
            r << QStringLiteral("%1 %2  venda %3").arg(Txt(l, "DESCRICAO_LOCAL").left(38), -38).arg(Txt(l, "UND_E"), -4).arg(Dec(l, "PR_VENDA").ParaTexto(), 10);
    }
    return r;
}

TFinalizacaoXml Finalizar(TDados& d, double margemDaNota, const std::function<void()>& comATrava,
                          const std::function<void()>& depoisDaConferencia) {
    TFinalizacaoXml r;
    {
        const TLinha m = ConferenciaXml::Master(d);
        r.Recusa = Conferir(d, m, ConferenciaXml::Linhas(d));
        if (!r.Recusa.Vazia()) return r;
    }
    try {
        GravarComTrava(d, S("finalizar XML de compra"), [&] {
            const TLinha m = ConferenciaXml::Master(d);
            // One computer at a time per supplier: the second finds the
            // first's draft (or its finalised purchase) under the lock.
            TConsulta trava(d.Conexao, S("SELECT CODIGO FROM PESSOA WHERE CODIGO = :F WITH LOCK"));
            trava.Param(S("F")).ComoInteiro(Int(m, "ID_FORNECEDOR"));
            trava.Abrir();
            if (comATrava) comATrava();
            // The note itself held too, as every review write holds it: an
            // unlink or edit can no longer land between the check below and
            // the read the purchase is built from.
            TravarLinha(d, S("XML_MASTER"), d.idUsuario);
            const TLinha nota = ConferenciaXml::Master(d);
            // Another note imported meanwhile is another supplier's, whom this finalising does not hold.
            if (!nota.isEmpty() && Int(nota, "ID_FORNECEDOR") != Int(m, "ID_FORNECEDOR"))
                throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("A nota em conferência foi trocada em outro computador: "
                                                                          "confira e finalize de novo.")));
            if (const TRecusa again = Conferir(d, nota, ConferenciaXml::Linhas(d)); !again.Vazia()) throw ERecusa(again);
            if (depoisDaConferencia) depoisDaConferencia();
            // Units per package typed by hand: price and unit follow.
            if (const int n = ConferenciaXml::AplicarFatoresInformados(d); n > 0)
                LogInfo(kArea, S("Fator informado a mao: preco e unidade acertados"), QStringLiteral("%1 item(ns)").arg(n));
            const QList<TLinha> linhas = ConferenciaXml::Linhas(d);
            AtualizarVinculos(d, Int(nota, "ID_FORNECEDOR"), linhas);
            r.Compra = Materializar(d, nota, linhas, margemDaNota);
            LevarSTRetidoAoCadastro(d, nota, linhas);
        });
    } catch (const ERecusa& e) {
        r.Compra = 0;
        r.Recusa = e.Recusa();
        return r;
    }
    LogInfo(kArea, S("Nota materializada, abrindo lancamento"),
            QStringLiteral("compra=%1 margem=%2").arg(r.Compra).arg(QString::number(margemDaNota, 'f', 2)));
    return r;
}
}  // namespace FinalizacaoXml
