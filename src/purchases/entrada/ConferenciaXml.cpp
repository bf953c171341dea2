#include "purchases/entrada/ConferenciaXml.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"

#include "catalog/CadastroProduto.h"
#include "core/data/Dados.h"
#include "core/data/XmlDeCompra.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "pos/DeliveryPDV.h"
#include "purchases/entrada/Bonificacao.h"
#include "purchases/entrada/CustoDaLinha.h"
#include "purchases/entrada/FatorEmbalagem.h"
#include "purchases/entrada/TextosCompras.h"
#include "registers/Travas.h"

#include <QHash>
#include <algorithm>

using namespace LinhaDoBanco;

namespace ConferenciaXml {
namespace {
const QString kArea = QStringLiteral("Compras");
const QString kAtencao = QString::fromUtf8("Atenção");
QString S(const char* s) { return QString::fromLatin1(s); }
Decimal Val(const TValor& v) { return v.value_or(Decimal()); }

QString DocumentoFormatado(const QString& digitos, QString* tipo) {
    if (digitos.size() == 14) {
        *tipo = QString::fromUtf8("JURÍDICA");
        return digitos.mid(0, 2) + '.' + digitos.mid(2, 3) + '.' + digitos.mid(5, 3) + '/' + digitos.mid(8, 4) + '-' + digitos.mid(12, 2);
    }
    if (digitos.size() == 11) {
        *tipo = QString::fromUtf8("FÍSICA");
        return digitos.mid(0, 3) + '.' + digitos.mid(3, 3) + '.' + digitos.mid(6, 3) + '-' + digitos.mid(9, 2);
    }
    tipo->clear();
    return digitos;
}

struct TEmpresa {
    QString documento, uf;
    bool impostosNoCusto = false;
    Decimal lucroPadrao;
};
TEmpresa LerEmpresa(TDados& d) {
    TEmpresa e;
    const QList<TLinha> r = Ler(d, S("SELECT CNPJ, UF, NT_COMPRA_IMP_CUSTO, COALESCE(LUCRO_PADRAO, 0) AS LUCRO FROM EMPRESA WHERE CODIGO = :E"),
                                {{S("E"), d.idEmpresa}});
    if (r.isEmpty()) return e;
    e.documento = SoDigitosDoTexto(Txt(r[0], "CNPJ"));
    e.uf = Txt(r[0], "UF").toUpper();
    e.impostosNoCusto = Txt(r[0], "NT_COMPRA_IMP_CUSTO").toUpper() == QLatin1String("S");
    e.lucroPadrao = Dec(r[0], "LUCRO");
    return e;
}

int AcharOuCadastrarFornecedor(TDados& d, const TEmit& emitente) {
    QString tipo;
    const QString doc = DocumentoFormatado(SoDigitosDoTexto(emitente.CNPJ.isEmpty() ? emitente.CPF : emitente.CNPJ), &tipo);
    const QList<TLinha> achou = Ler(d, S("SELECT FIRST 1 CODIGO FROM PESSOA WHERE CNPJ = :D ORDER BY CODIGO"), {{S("D"), doc}});
    if (!achou.isEmpty()) return Int(achou[0], "CODIGO");
    const int codigo = int(d.ProximoCodigoGerador(S("PESSOA"), S("CODIGO"), S("GEN_PESSOA_ID")));
    const TEndereco& e = emitente.enderEmit;
    TLinha p{{S("EMPRESA"), d.idEmpresa},
             {S("CODIGO"), codigo},
             {S("RAZAO"), emitente.xNome.left(50)},
             {S("FANTASIA"), emitente.xFant.left(50)},
             {S("ENDERECO"), e.xLgr.left(50)},
             {S("NUMERO"), e.nro.left(10)},
             {S("BAIRRO"), e.xBairro.left(35)},
             {S("MUNICIPIO"), e.xMun.left(35)},
             {S("CODMUN"), e.cMun.toInt()},
             {S("UF"), e.UF.left(2)},
             {S("CEP"), e.CEP.left(8)},
             {S("FONE1"), e.fone.left(14)},
             {S("CNPJ"), doc},
             {S("TIPO"), tipo},
             {S("IE"), emitente.IE.left(20)},
             {S("ATIVO"), S("S")},
             {S("LIMITE"), 0},
             {S("FORN"), S("S")},
             {S("DT_CADASTRO"), Relogio::Agora().date()}};
    for (const char* c : {"FATURA", "CHEQUE", "CCF", "SPC", "ISENTO", "ADM", "TRAN", "CLI", "FAB", "FUN"}) p.insert(S(c), S("N"));
    Inserir(d, S("PESSOA"), p);
    LogInfo(kArea, S("fornecedor cadastrado pelo XML"), QStringLiteral("pessoa %1 | %2").arg(codigo).arg(doc));
    return codigo;
}

void GarantirUnidade(TDados& d, const QString& unidade, const QString& uCom) {
    if (unidade.isEmpty()) return;
    if (!Ler(d, S("SELECT CODIGO FROM UNIDADE WHERE CODIGO = :U"), {{S("U"), unidade}}).isEmpty()) return;
    Inserir(d, S("UNIDADE"),
            {{S("CODIGO"), unidade},
             {S("DESCRICAO"), unidade == QLatin1String("UN") ? S("UNIDADE") : uCom.toUpper().left(30)},
             {S("FK_USUARIO"), d.idUsuario}});
}

TLinha Produto(TDados& d, int produto) {
    const QList<TLinha> r = Ler(d, S("SELECT CODIGO, DESCRICAO, UNIDADE, GRUPO, COALESCE(PR_CUSTO, 0) AS PR_CUSTO, "
                                     "COALESCE(PR_CUSTO2, 0) AS PR_CUSTO2, COALESCE(PR_VENDA, 0) AS PR_VENDA, "
                                     "COALESCE(MARGEM, 0) AS MARGEM, CODBARRA, GRADE FROM PRODUTO WHERE CODIGO = :P"),
                                {{S("P"), produto}});
    return r.isEmpty() ? TLinha() : r[0];
}

// The row stored: CHECAR says whether the linked product agrees with the line.
void Gravar(TDados& d, TLinha& l) {
    QString checar = S("S");
    if (const int p = Int(l, "ID_PRODUTO_LOC"); p > 0) {
        const TLinha prod = Produto(d, p);
        if (!prod.isEmpty() &&
            (Txt(prod, "DESCRICAO").compare(Txt(l, "DESCRICAO_LOCAL"), Qt::CaseInsensitive) == 0 ||
             (!Txt(l, "CODBARRA").isEmpty() && Txt(l, "CODBARRA") == Txt(prod, "CODBARRA"))))
            checar = S("N");
    }
    l.insert(S("CHECAR"), checar);
    TLinha colunas = l;
    colunas.remove(S("CODIGO"));
    Atualizar(d, S("XML_DETAIL"), S("CODIGO"), l.value(S("CODIGO")), colunas);
}

void QuantidadeTotal(TLinha& l) {
    const Decimal total = (Dec(l, "EMBALAGEM") * Dec(l, "QUANT_S")).Arredondado(2);
    l.insert(S("QTD_TOTAL"), V(total));
    if (total > Decimal()) l.insert(S("PRECO_S"), V(Dec(l, "VL_ITEM").Dividido(total, 2)));
}

void PreencherLinhaDoProduto(TDados& d, TLinha& l) {
    const TLinha p = Produto(d, Int(l, "ID_PRODUTO_LOC"));
    if (p.isEmpty()) return;
    l.insert(S("PR_ANTERIOR"), V(Dec(p, "PR_CUSTO2").EhZero() ? Dec(p, "PR_CUSTO") : Dec(p, "PR_CUSTO2")));
    l.insert(S("PR_VENDA_ANTERIOR"), V(Dec(p, "PR_VENDA")));
    if (!Txt(p, "UNIDADE").isEmpty() && Txt(l, "UND_S") == Txt(l, "UND_E")) l.insert(S("UND_S"), Txt(p, "UNIDADE").left(3));
    if (Int(p, "GRUPO") > 0 && Int(l, "FK_GRUPO") == 0) l.insert(S("FK_GRUPO"), Int(p, "GRUPO"));
    if (!Txt(p, "DESCRICAO").isEmpty()) l.insert(S("DESCRICAO_LOCAL"), Txt(p, "DESCRICAO").left(100));
    if (Dec(p, "MARGEM") > Decimal()) l.insert(S("PR_SUGESTAO"), V(Dec(p, "MARGEM")));
    if (Dec(l, "PR_VENDA").EhZero() && Dec(p, "PR_VENDA") > Decimal()) l.insert(S("PR_VENDA"), V(Dec(p, "PR_VENDA")));
}

TContextoCusto Contexto(TDados& d, const TLinha& master, const QList<TLinha>& linhas) {
    const TEmpresa e = LerEmpresa(d);
    TContextoCusto c = MontarContextoCusto(master, linhas, e.impostosNoCusto, e.lucroPadrao, ModoCusteioDaEmpresa(&d.Conexao, d.idEmpresa),
                                           [&d](const QString& cfop) { return CfopNaoOneroso(&d.Conexao, cfop); });
    c.MargemDoCadastro = [&d](int produto) { return Dec(Produto(d, produto), "MARGEM"); };
    return c;
}

TLinha LinhaPorCodigo(TDados& d, int linha) {
    const QList<TLinha> r = Ler(d, S("SELECT * FROM XML_DETAIL WHERE CODIGO = :C AND FK_XML_MASTER = :U"),
                                {{S("C"), linha}, {S("U"), d.idUsuario}});
    if (r.isEmpty()) throw Excecao(QString::fromUtf8("O item %1 não está mais na nota em conferência.").arg(linha));
    return r[0];
}

void RecalcularUma(TDados& d, TLinha& l, int modo) {
    const TContextoCusto c = Contexto(d, Master(d), Linhas(d));
    RecalcularLinha(l, c, modo);
    GarantirUnidade(d, Txt(l, "UND_S"), Txt(l, "UND_S"));
    Gravar(d, l);
}

// Candidate by barcode first, then by description; "SEM GTIN" never is one.
int Candidato(TDados& d, const QString& barra, const QString& descricao, bool* porBarra) {
    if (porBarra) *porBarra = false;
    const QString b = barra.trimmed().left(20), desc = descricao.trimmed().toUpper().left(100);
    if (!b.isEmpty() && b.toUpper() != QLatin1String("SEM GTIN")) {
        const QList<TLinha> r = Ler(d, S("SELECT FIRST 1 CODIGO FROM PRODUTO WHERE EMPRESA = :E AND TRIM(CODBARRA) = :B AND "
                                         "UPPER(TRIM(CODBARRA)) <> 'SEM GTIN' ORDER BY CODIGO"),
                                    {{S("E"), d.idEmpresa}, {S("B"), b}});
        if (!r.isEmpty()) {
            if (porBarra) *porBarra = true;
            return Int(r[0], "CODIGO");
        }
    }
    if (desc.isEmpty()) return 0;
    const QList<TLinha> r = Ler(d, S("SELECT FIRST 1 CODIGO FROM PRODUTO WHERE EMPRESA = :E AND UPPER(TRIM(DESCRICAO)) = :D AND "
                                     "UPPER(TRIM(COALESCE(CODBARRA, ''))) <> 'SEM GTIN' ORDER BY CODIGO"),
                                {{S("E"), d.idEmpresa}, {S("D"), desc}});
    return r.isEmpty() ? 0 : Int(r[0], "CODIGO");
}

TLinha LinhaDoItem(TDados& d, const TDet& det, bool simples) {
    const TProd& p = det.prod;
    const TICMS& icms = det.imposto.ICMS;
    const QString cst = icms.CST.isEmpty() ? icms.CSOSN : icms.CST;
    const QString cstE = (icms.orig + cst).left(4);
    QString cstIcms = cstE.left(3);
    if (simples || (icms.CST == QLatin1String("00") && Val(icms.vICMS).EhZero())) cstIcms = S("041");
    const QString uCom = UnidadeCurta(p.uCom);
    TLinha l{{S("CODIGO"), d.Numerador(S("XML_DETAIL"), S("CODIGO"), S("N"))},
             {S("FK_XML_MASTER"), d.idUsuario},
             {S("FKEMPRESA"), d.idEmpresa},
             {S("ID_PRODUTO_FOR"), p.cProd.left(60)},
             {S("DESCRICAO_FORNECEDOR"), p.xProd.toUpper().left(100)},
             {S("DESCRICAO_LOCAL"), p.xProd.toUpper().left(100)},
             {S("UND_E"), uCom},
             {S("UND_S"), uCom},
             {S("REFERENCIA"), p.cProd.toUpper().left(20)},
             {S("QUANT_E"), V(p.qCom)},
             {S("QUANT_S"), V(Decimal::DeInteiro(1))},
             {S("FK_GRUPO"), 0},
             {S("EMBALAGEM"), V(p.qCom)},
             {S("CEST"), p.CEST.left(8)},
             {S("CFOP_E"), p.CFOP.left(4)},
             {S("CFOP"), CfopDeEntrada(p.CFOP, true)},
             {S("PRECO_E"), V(p.vUnCom.Arredondado(2))},
             {S("VL_ITEM"), V(p.vProd)},
             {S("PRECO_S"), V(p.vUnCom.Arredondado(2))},
             {S("CODBARRA"), p.cEAN.left(20)},
             {S("NCM"), p.NCM.left(10)},
             {S("FRETE"), V(p.vFrete.value_or(Decimal()))},
             {S("SEGURO"), V(p.vSeg.value_or(Decimal()))},
             {S("DESPESAS"), V(p.vOutro.value_or(Decimal()))},
             {S("DESCONTO"), V(p.vDesc.value_or(Decimal()))},
             {S("BASE_ICMS"), V(Val(icms.vBC))},
             {S("ALIQ_ICMS"), V(Val(icms.pICMS))},
             {S("VL_ICMS"), V(Val(icms.vICMS))},
             {S("REDBC"), V(Val(icms.pRedBC))},
             {S("BASE_ST"), V(Val(icms.vBCST))},
             {S("ALIQ_ST"), V(Val(icms.pICMSST))},
             {S("VL_ST"), V(Val(icms.vICMSST))},
             {S("CST_E"), cstE},
             {S("CST_ICMS"), cstIcms},
             {S("PR_VENDA"), V(Decimal())},
             {S("PR_SUGESTAO"), V(Decimal())},
             {S("PR_MARGEM"), V(Decimal())}};
    l.insert(S("QTD_TOTAL"), V(p.qCom.Arredondado(2)));
    if (EhUnidadeDeEmbalagem(p.uCom) && p.qCom > Decimal::DeInteiro(1)) l.insert(S("UND_S"), S("UN"));
    if (det.imposto.IPI) {
        l.insert(S("CST_IPI"), det.imposto.IPI->CST.left(3));
        l.insert(S("BASE_IPI"), V(Val(det.imposto.IPI->vBC)));
        l.insert(S("ALIQ_IPI"), V(Val(det.imposto.IPI->pIPI)));
        l.insert(S("VL_IPI"), V(Val(det.imposto.IPI->vIPI)));
    }
    if (det.imposto.PIS) {
        l.insert(S("CST_PIS"), det.imposto.PIS->CST.left(3));
        l.insert(S("BASE_PIS"), V(Val(det.imposto.PIS->vBC)));
        l.insert(S("ALIQ_PIS"), V(Val(det.imposto.PIS->aliquota)));
        l.insert(S("VL_PIS"), V(Val(det.imposto.PIS->valor)));
    }
    if (det.imposto.COFINS) {
        l.insert(S("CST_COFINS"), det.imposto.COFINS->CST.left(3));
        l.insert(S("BASE_COFINS"), V(Val(det.imposto.COFINS->vBC)));
        l.insert(S("ALIQ_COFINS"), V(Val(det.imposto.COFINS->aliquota)));
        l.insert(S("VL_COFINS"), V(Val(det.imposto.COFINS->valor)));
    }
    return l;
}

// The supplier's own link of last time; a link to a deleted product is ignored.
bool VinculoDoFornecedor(TDados& d, int fornecedor, TLinha& l) {
    const QList<TLinha> r = Ler(d, S("SELECT FIRST 1 ID_PRODUTO_LOCAL, UN_S, COALESCE(FK_GRUPO, 0) AS FK_GRUPO, COALESCE(QTD_S, 0) AS QTD_S "
                                     "FROM XMLPRODUTO WHERE ID_FORNECEDOR = :F AND ID_PRODUTO_FORN = :C AND FKEMPRESA = :E"),
                                {{S("F"), fornecedor}, {S("C"), l.value(S("ID_PRODUTO_FOR"))}, {S("E"), d.idEmpresa}});
    if (r.isEmpty()) return false;
    const int produto = Int(r[0], "ID_PRODUTO_LOCAL");
    const TLinha p = Produto(d, produto);
    if (p.isEmpty()) {
        LogAviso(kArea, S("de-para aponta para produto excluido"),
                 QStringLiteral("cProd=%1 | %2 | produto %3 - o item entra como NOVO")
                     .arg(Txt(l, "ID_PRODUTO_FOR"), Txt(l, "DESCRICAO_FORNECEDOR"))
                     .arg(produto));
        return false;
    }
    l.insert(S("ID_PRODUTO_LOC"), produto);
    l.insert(S("PR_VENDA"), V(Dec(p, "PR_VENDA")));
    if (!Txt(r[0], "UN_S").isEmpty()) l.insert(S("UND_S"), Txt(r[0], "UN_S"));
    l.insert(S("FK_GRUPO"), Int(r[0], "FK_GRUPO"));
    const Decimal qtdS = Dec(r[0], "QTD_S");
    if (qtdS > Decimal()) {
        l.insert(S("QUANT_S"), V(qtdS));
        QuantidadeTotal(l);
    }
    return true;
}

void AplicarFator(TLinha& l, const TProd& p, TResultadoImportacao& r) {
    const TFatorEmbalagem f = FatorEmbalagem(p.uCom, p.uTrib, p.xProd, p.qCom.ParaDouble(), p.qTrib.ParaDouble());
    const QString nome = p.xProd.trimmed();
    if (f.Fator > 1) {
        l.insert(S("QUANT_S"), V(Decimal::DeDouble(f.Fator, 4)));
        QuantidadeTotal(l);
        l.insert(S("UND_S"), S("UN"));
        if (f.Exato) {
            ++r.Exatos;
        } else {
            ++r.Sugeridos;
            l.insert(S("FLAG"), S("F"));
        }
        r.ListaFator << QStringLiteral("%1  %2").arg(nome.left(44), -44).arg(f.Explicacao);
        const QString texto = nome.left(40) + S(" | ") + p.uCom + S(" x ") + QString::number(f.Fator) + S(" | ") + f.Explicacao;
        if (f.Exato) LogInfo(kArea, S("Fator de embalagem (exato)"), texto);
        else LogAviso(kArea, S("Fator de embalagem SUGERIDO - conferir"), texto);
    } else if (EhUnidadeDeEmbalagem(p.uCom)) {
        ++r.SemFator;
        LogAviso(kArea, S("Embalagem sem fator - entra na unidade da nota"), nome.left(40) + S(" | unidade=") + p.uCom);
    }
}

void GravarDuplicatas(TDados& d, const TNotaDoFornecedor& nota) {
    TConsulta apaga(d.Conexao, S("DELETE FROM XML_DUPLICATA WHERE FK_XML_MASTER = :U"));
    apaga.Param(S("U")).ComoInteiro(d.idUsuario);
    apaga.Executar();
    if (!nota.Nota.infNFe.cobr) return;
    for (const TDup& dup : nota.Nota.infNFe.cobr->dup) {
        Inserir(d, S("XML_DUPLICATA"),
                {{S("CODIGO"), d.Numerador(S("XML_DUPLICATA"), S("CODIGO"), S("N"))},
                 {S("FK_XML_MASTER"), d.idUsuario},
                 {S("DATA_VENCIMENTO"), dup.dVenc.isValid() ? dup.dVenc : Relogio::Agora().date()},
                 {S("DOCUMENTO"), dup.nDup.left(20).trimmed()},
                 {S("VALOR"), V(dup.vDup)}});
    }
}

void Recalcular(TDados& d, bool refazerDoCadastro) {
    const TLinha master = Master(d);
    QList<TLinha> linhas = Linhas(d);
    if (refazerDoCadastro)
        for (TLinha& l : linhas)
            if (Int(l, "ID_PRODUTO_LOC") > 0) PreencherLinhaDoProduto(d, l);
    const TContextoCusto c = Contexto(d, master, linhas);
    for (TLinha& l : linhas) {
        RecalcularLinha(l, c, kModoProduto);
        Gravar(d, l);
    }
}
}  // namespace

QString CfopDeEntrada(const QString& cfop, bool) {
    static const QHash<QString, QString> tabela{
        {"5101", "1102"}, {"5102", "1102"}, {"5104", "1102"}, {"5105", "1102"}, {"5106", "1102"}, {"5929", "1102"},
        {"5401", "1403"}, {"5403", "1403"}, {"5405", "1403"}, {"5910", "1910"}, {"5949", "1949"}, {"5655", "1652"},
        {"5658", "1659"}, {"5661", "1661"}, {"5920", "1920"}, {"5921", "1921"}, {"5904", "1904"}, {"5906", "1906"},
        {"6100", "2102"}, {"6101", "2102"}, {"6102", "2102"}, {"6120", "2102"}, {"6401", "2403"}, {"6403", "2403"},
        {"6404", "2403"}, {"6910", "2910"}, {"6949", "2949"}};
    return tabela.value(cfop.trimmed());
}

TRegrasDaLeitura RegrasDaEmpresa(TDados& d) {
    TRegrasDaLeitura r;
    r.DocumentoDaEmpresa = LerEmpresa(d).documento;
    r.Limite = LeitorNFeCompra::LimiteDaInstalacao();
    r.Raizes = ConfiguracaoNFe::RaizesDaEmpresa(d.Conexao, d.idEmpresa);
    return r;
}

void EsvaziarSlot(TDados& d) {
    d.GravarAtomico(S("esvaziar XML em conferencia"), [&] {
        TConsulta i(d.Conexao, S("DELETE FROM XML_DETAIL WHERE FK_XML_MASTER = :U"));
        i.Param(S("U")).ComoInteiro(d.idUsuario);
        i.Executar();
        TConsulta m(d.Conexao, S("DELETE FROM XML_MASTER WHERE CODIGO = :U"));
        m.Param(S("U")).ComoInteiro(d.idUsuario);
        m.Executar();
    });
}

QList<QPair<int, QString>> GruposDaEmpresa(TDados& d) {
    QList<QPair<int, QString>> r;
    for (const TLinha& g : Ler(d, S("SELECT CODIGO, DESCRICAO FROM GRUPO WHERE EMPRESA = :E ORDER BY DESCRICAO"), {{S("E"), d.idEmpresa}}))
        r.append({Int(g, "CODIGO"), Txt(g, "DESCRICAO")});
    return r;
}

TLinha Master(TDados& d) {
    const QList<TLinha> r = Ler(d, S("SELECT * FROM XML_MASTER WHERE CODIGO = :U AND EMPRESA = :E"),
                                {{S("U"), d.idUsuario}, {S("E"), d.idEmpresa}});
    return r.isEmpty() ? TLinha() : r[0];
}

QList<TLinha> Linhas(TDados& d) {
    return Ler(d, S("SELECT * FROM XML_DETAIL WHERE FK_XML_MASTER = :U AND FKEMPRESA = :E ORDER BY CODIGO"),
               {{S("U"), d.idUsuario}, {S("E"), d.idEmpresa}});
}

namespace {
TRecusa RecusaDaNotaFinalizada(TDados& d, const TLinha& m) {
    if (m.isEmpty()) return {};
    const bool finalizada = !Ler(d, S("SELECT FIRST 1 ID FROM COMPRA WHERE TRIM(NR_NOTA) = :N AND FORNECEDOR = :F AND STATUS = 'F'"),
                                 {{S("N"), Txt(m, "NOTA_FISCAL")}, {S("F"), Int(m, "ID_FORNECEDOR")}})
                                  .isEmpty();
    if (!finalizada) return {};
    return TRecusa::Aviso(kAtencao, QString::fromUtf8("A compra desta nota já foi finalizada: a conferência não pode mais ser alterada."));
}
}  // namespace

void TravarNotaEmConferencia(TDados& d) {
    // The finalising checks the lines and then reads them again to build the
    // purchase; holding this row keeps every other write out in between.
    if (!TravarLinha(d, S("XML_MASTER"), d.idUsuario)) return;
    if (const TRecusa r = RecusaDaNotaFinalizada(d, Master(d)); !r.Vazia()) throw ERecusa(r);
}

TRecusa GravarNaConferencia(TDados& d, const QString& assunto, const std::function<void()>& gravar) {
    try {
        d.GravarAtomico(assunto, [&] {
            TravarNotaEmConferencia(d);
            gravar();
        });
    } catch (const ERecusa& e) {
        return e.Recusa();
    }
    return {};
}

TResultadoImportacao Importar(TDados& d, const TNotaDoFornecedor& nota) {
    TResultadoImportacao r;
    const TInfNFe& inf = nota.Nota.infNFe;
    const TEmpresa empresa = LerEmpresa(d);
    // The file is kept whatever becomes of the staging; a failure there is not the note's.
    try {
        GravarXmlDeCompra(d.Conexao, d.idEmpresa, QString::fromUtf8(nota.Xml), nota.Chave);
    } catch (const std::exception& e) {
        LogAviso(kArea, S("XML de compra nao guardado na pasta"), QString::fromUtf8(e.what()));
    }
    GravarComTrava(d, S("importar XML de compra"), [&] {
        r = TResultadoImportacao();
        TConsulta i(d.Conexao, S("DELETE FROM XML_DETAIL WHERE FK_XML_MASTER = :U"));
        i.Param(S("U")).ComoInteiro(d.idUsuario);
        i.Executar();
        TConsulta m(d.Conexao, S("DELETE FROM XML_MASTER WHERE CODIGO = :U"));
        m.Param(S("U")).ComoInteiro(d.idUsuario);
        m.Executar();
        r.Fornecedor = AcharOuCadastrarFornecedor(d, inf.emitente);
        const TICMSTot& t = inf.total.ICMSTot;
        // The supplier's own UF, as the note gives it, decides the CFOP.
        const bool mesmaUF = inf.emitente.enderEmit.UF.trimmed().toUpper() == empresa.uf;
        Inserir(d, S("XML_MASTER"),
                {{S("CODIGO"), d.idUsuario},       {S("FK_USUARIO"), d.idUsuario},
                 {S("EMPRESA"), d.idEmpresa},      {S("ID_FORNECEDOR"), r.Fornecedor},
                 {S("DATA_ENTRADA"), Relogio::Agora().date()},
                 {S("DATA_EMISSAO_NF"), inf.ide.dhEmi.date()},
                 {S("NOTA_FISCAL"), inf.ide.nNF.left(20)},
                 {S("MODELO"), inf.ide.mod.left(2)}, {S("SERIE"), inf.ide.serie.left(3)},
                 {S("CHAVE"), nota.Chave},         {S("CFOP"), mesmaUF ? S("1102") : S("2102")},
                 {S("XML"), QString::fromUtf8(nota.Xml)},
                 {S("SUB_TOTAL"), V(t.vProd)},     {S("FRETE"), V(t.vFrete)},
                 {S("OUTRAS_DESPESAS"), V(t.vOutro)}, {S("SEGURO"), V(t.vSeg)},
                 {S("DESCONTO"), V(t.vDesc)},      {S("TOTAL"), V(t.vNF)},
                 {S("BASE_PIS"), V(Decimal())},    {S("BASE_COFINS"), V(Decimal())},
                 {S("BASE_IPI"), V(Decimal())},    {S("TOTAL_PIS"), V(t.vPIS)},
                 {S("TOTAL_COFINS"), V(t.vCOFINS)}, {S("TOTAL_IPI"), V(t.vIPI)},
                 {S("BASE_ICMS"), V(t.vBC)},       {S("TOTAL_ICMS"), V(t.vICMS)},
                 {S("BASE_ST"), V(t.vBCST)},       {S("TOTAL_ST"), V(t.vST)}});
        const bool simples = inf.emitente.CRT.trimmed() == QLatin1String("1");
        Decimal basePis, baseCofins, baseIpi;
        for (const TDet& det : inf.det) {
            TLinha l = LinhaDoItem(d, det, simples);
            bool fatorDoVinculo = false;
            if (VinculoDoFornecedor(d, r.Fornecedor, l)) {
                fatorDoVinculo = Dec(l, "QUANT_S") > Decimal::DeInteiro(1);
            } else {
                bool porBarra = false;
                if (const int p = Candidato(d, Txt(l, "CODBARRA"), Txt(l, "DESCRICAO_LOCAL"), &porBarra); p > 0) {
                    if (porBarra) {
                        l.insert(S("ID_PRODUTO_LOC"), p);
                        l.insert(S("PR_VENDA"), V(Dec(Produto(d, p), "PR_VENDA")));
                        ++r.PorBarra;
                        r.ListaVinculos << QStringLiteral("%1  produto %2").arg(det.prod.xProd.trimmed().left(44), -44).arg(p);
                        LogInfo(kArea, S("Item vinculado pelo codigo de barras"),
                                QStringLiteral("%1 | GTIN %2 | produto %3").arg(det.prod.xProd.trimmed().left(40), det.prod.cEAN.trimmed()).arg(p));
                    } else {
                        r.Pendentes.append({Int(l, "CODIGO"), p});
                    }
                }
            }
            if (!fatorDoVinculo) AplicarFator(l, det.prod, r);
            Inserir(d, S("XML_DETAIL"), l);
            GarantirUnidade(d, Txt(l, "UND_S"), det.prod.uCom);
            basePis += Dec(l, "BASE_PIS");
            baseCofins += Dec(l, "BASE_COFINS");
            baseIpi += Dec(l, "BASE_IPI");
            ++r.Itens;
        }
        Atualizar(d, S("XML_MASTER"), S("CODIGO"), d.idUsuario,
                  {{S("BASE_PIS"), V(basePis)}, {S("BASE_COFINS"), V(baseCofins)}, {S("BASE_IPI"), V(baseIpi)}});
        GravarDuplicatas(d, nota);
        Recalcular(d, true);
        const TContextoCusto c = Contexto(d, Master(d), Linhas(d));
        r.BonificacaoItens = c.BonificacaoItens;
        r.BonificacaoValor = c.BonificacaoValor;
    });
    LogInfo(kArea, S("XML lido"),
            QStringLiteral("nota=%1 itens=%2 fator: exatos=%3 sugeridos=%4 embalagem sem fator=%5 | vinculo automatico: barras=%6 "
                           "descricao=%7 | bonificacao: itens=%8 valor=%9")
                .arg(inf.ide.nNF)
                .arg(r.Itens)
                .arg(r.Exatos)
                .arg(r.Sugeridos)
                .arg(r.SemFator)
                .arg(r.PorBarra)
                .arg(r.Pendentes.size())
                .arg(r.BonificacaoItens)
                .arg(r.BonificacaoValor.Arredondado(2).ParaTexto()));
    return r;
}

int ConfirmarVinculosPorDescricao(TDados& d, const TResultadoImportacao& r) {
    if (r.Pendentes.isEmpty()) return 0;
    QStringList nomes;
    for (const auto& [linha, produto] : r.Pendentes) nomes << Txt(LinhaPorCodigo(d, linha), "DESCRICAO_LOCAL");
    const int escolha = Escolher(TextosCompras::TituloMesmaDescricao(), TextosCompras::TextoMesmaDescricao(r.Pendentes.size()),
                                 {S("Cadastrar novos"), S("Decidir item a item"), S("Vincular todos")}, nomes,
                                 QString::fromUtf8("A descrição comparada é a que o fornecedor mandou. Vincular no produto errado "
                                                   "lança o estoque e o custo na ficha de outro produto."),
                                 2);
    if (escolha != 1 && escolha != 2) return 0;
    int n = 0;
    for (const auto& [linha, produto] : r.Pendentes) {
        const TLinha l = LinhaPorCodigo(d, linha);
        if (Int(l, "ID_PRODUTO_LOC") > 0) continue;
        if (escolha == 1 &&
            !Confirmar(QString::fromUtf8("Produto já cadastrado"),
                       QString::fromUtf8("Vincular \"%1\" ao produto que já existe no cadastro?").arg(Txt(l, "DESCRICAO_LOCAL")), {},
                       QString::fromUtf8("Respondendo Não, um produto novo é cadastrado com o mesmo código de barras — o que "
                                         "atrapalha a leitura no caixa."),
                       S("Vincular"), S("Cadastrar novo")))
            continue;
        if (VincularLinhaAoProduto(d, linha, produto).Vazia()) ++n;
    }
    return n;
}

QList<TCorDaLinha> CoresDasLinhas(TDados& d, const QList<TLinha>& linhas) {
    const TContextoCusto c = Contexto(d, Master(d), linhas);
    QSet<QString> lotes;
    for (auto it = c.CustoLote.cbegin(); it != c.CustoLote.cend(); ++it)
        if (it.value() >= Decimal()) lotes.insert(it.key());
    return CoresDasLinhas(linhas, lotes);
}

QList<TCorDaLinha> CoresDasLinhas(const QList<TLinha>& linhas, const QSet<QString>& lotesDoRateio) {
    QList<double> precos;
    for (const TLinha& l : linhas)
        if (Dec(l, "PRECO_E") > Decimal()) precos << Dec(l, "PRECO_E").ParaDouble();
    std::sort(precos.begin(), precos.end());
    const double mediana = precos.isEmpty() ? 0 : precos[precos.size() / 2];
    QList<TCorDaLinha> r;
    for (const TLinha& l : linhas) {
        const TLinhaEntrada e{Txt(l, "UND_E"), Txt(l, "UND_S"), Dec(l, "QUANT_E").ParaDouble(), Dec(l, "QUANT_S").ParaDouble(),
                              Txt(l, "DESCRICAO_LOCAL"), Txt(l, "DESCRICAO_FORNECEDOR"), Dec(l, "PRECO_E").ParaDouble(), mediana};
        TCorDaLinha c;
        if (e.EntraComoEmbalagem()) c.Fundo = S("#FFF3CD");
        else if (lotesDoRateio.contains(ChaveDoLote(l))) c.Fundo = S("#D1E7DD");
        else if (Txt(l, "FLAG").toUpper() == QLatin1String("F")) c.Fundo = S("#CFF4FC");
        if (Int(l, "ID_PRODUTO_LOC") > 0) c.Texto = Txt(l, "CHECAR").toUpper() == QLatin1String("S") ? S("#DC3545") : S("#0D6EFD");
        r << c;
    }
    return r;
}

void RecalcularTodasAsLinhas(TDados& d) {
    // A finalised purchase's note keeps the figures it was launched with.
    GravarNaConferencia(d, S("recalcular XML em conferencia"), [&] { Recalcular(d, true); });
}

TRecusa AlterarLinha(TDados& d, int linha, const QString& colunaPedida, const QVariant& valor) {
    const QString coluna = colunaPedida.trimmed().toUpper();
    static const QSet<QString> numericas{S("PR_VENDA"), S("PR_SUGESTAO"), S("PR_MARGEM"), S("PRECO_S"), S("QUANT_S")};
    TRecusa recusa;
    try {
        d.GravarAtomico(S("alterar item do XML"), [&] {
            TravarNotaEmConferencia(d);
            TLinha l = LinhaPorCodigo(d, linha);
            if (numericas.contains(coluna)) {
                const std::optional<Decimal> v = valor.canConvert<Decimal>() && valor.userType() == qMetaTypeId<Decimal>()
                                                     ? std::optional<Decimal>(valor.value<Decimal>())
                                                     : LerValorDigitado(valor.toString());
                if (!v) throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("Informe um número."), coluna));
                if (*v < Decimal()) throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("O valor não pode ser negativo."), coluna));
                const Decimal limite = coluna == QLatin1String("QUANT_S") ? Decimal::DeInteiro(10000) : Decimal::DeInteiro(9999999);
                if (*v > limite)
                    throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("O valor é grande demais para esta coluna."), coluna));
                const Decimal antes = Dec(l, coluna.toLatin1().constData());
                if ((*v - antes) < Decimal(1, 4) && (antes - *v) < Decimal(1, 4)) return;
                if (coluna == QLatin1String("QUANT_S") && *v <= Decimal())
                    throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("A quantidade por embalagem precisa ser maior que zero."), coluna));
                l.insert(coluna, V(*v));
                int modo = kModoPercentual;
                if (coluna == QLatin1String("PR_VENDA")) modo = kModoPreco;
                if (coluna == QLatin1String("PRECO_S")) {
                    if (*v > Decimal() && Dec(l, "QTD_TOTAL") > Decimal())
                        l.insert(S("VL_ITEM"), V((Dec(l, "QTD_TOTAL") * *v).Arredondado(2)));
                    modo = kModoProduto;
                }
                if (coluna == QLatin1String("QUANT_S")) {
                    QuantidadeTotal(l);
                    modo = kModoFator;
                }
                Gravar(d, l);
                RecalcularUma(d, l, modo);
                return;
            }
            const QString texto = valor.toString().trimmed().toUpper();
            if (coluna == QLatin1String("DESCRICAO_LOCAL")) {
                if (texto.isEmpty() || texto.size() > 100)
                    throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("A descrição vai de 1 a 100 letras."), coluna));
                l.insert(coluna, texto);
            } else if (coluna == QLatin1String("FK_GRUPO")) {
                const int g = valor.toInt();
                if (g <= 0 || Ler(d, S("SELECT CODIGO FROM GRUPO WHERE CODIGO = :G"), {{S("G"), g}}).isEmpty())
                    throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("Escolha um grupo cadastrado."), coluna));
                l.insert(coluna, g);
            } else if (coluna == QLatin1String("UND_S")) {
                if (texto.isEmpty() || Ler(d, S("SELECT CODIGO FROM UNIDADE WHERE CODIGO = :U"), {{S("U"), texto}}).isEmpty())
                    throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("Escolha uma unidade cadastrada."), coluna));
                l.insert(coluna, texto);
            } else if (coluna == QLatin1String("CFOP")) {
                if (!texto.isEmpty() && (texto.size() != 4 || SoDigitosDoTexto(texto) != texto))
                    throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("O CFOP tem 4 dígitos."), coluna));
                l.insert(coluna, texto);
            } else {
                throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("Esta coluna não se altera."), coluna));
            }
            Gravar(d, l);
        });
    } catch (const ERecusa& e) {
        recusa = e.Recusa();
    }
    return recusa;
}

TRecusa AplicarEmTodasAsLinhas(TDados& d, const QString& colunaPedida, const Decimal& valor) {
    const QString coluna = colunaPedida.trimmed().toUpper();
    if (coluna != QLatin1String("PR_SUGESTAO") && coluna != QLatin1String("PR_MARGEM"))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("Esta coluna não se aplica a todos."));
    if (valor < Decimal() || valor > Decimal::DeInteiro(100000))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("O percentual vai de 0 a 100.000."));
    return GravarNaConferencia(d, S("aplicar em todos os itens do XML"), [&] {
        const TLinha master = Master(d);
        QList<TLinha> linhas = Linhas(d);
        for (TLinha& l : linhas) l.insert(coluna, V(valor));
        const TContextoCusto c = Contexto(d, master, linhas);
        for (TLinha& l : linhas) {
            RecalcularLinha(l, c, kModoPercentual);
            Gravar(d, l);
        }
    });
}

namespace {
TRecusa GravarNaNota(TDados& d, const QString& assunto, const QString& coluna, const QVariant& valor) {
    return GravarNaConferencia(d, assunto, [&] { Atualizar(d, S("XML_MASTER"), S("CODIGO"), d.idUsuario, {{coluna, valor}}); });
}
}  // namespace

TRecusa AlterarMaster(TDados& d, const QString& colunaPedida, const QVariant& valor) {
    const QString coluna = colunaPedida.trimmed().toUpper();
    if (Master(d).isEmpty()) return TRecusa::Aviso(kAtencao, QString::fromUtf8("Nenhuma nota em conferência."));
    if (coluna == QLatin1String("CFOP")) {
        const QString c = valor.toString().trimmed();
        if (c.size() != 4 || SoDigitosDoTexto(c) != c) return TRecusa::Aviso(kAtencao, QString::fromUtf8("O CFOP tem 4 dígitos."), coluna);
        return GravarNaNota(d, S("CFOP da nota"), coluna, c);
    }
    if (coluna == QLatin1String("DATA_ENTRADA")) {
        const QDate data = valor.toDate();
        if (!data.isValid() || data.year() < 1900 || data.year() > 2100)
            return TRecusa::Aviso(kAtencao, QString::fromUtf8("As datas vão de 01/01/1900 a 31/12/2100."), coluna);
        return GravarNaNota(d, S("entrada da nota"), coluna, data);
    }
    return TRecusa::Aviso(kAtencao, QString::fromUtf8("Esta informação não se altera."));
}

int CopiarCfopParaItens(TDados& d) {
    const QString cfop = Txt(Master(d), "CFOP");
    if (cfop.isEmpty()) return 0;
    int n = 0;
    GravarNaConferencia(d, S("CFOP nos itens"), [&] {
        TConsulta q(d.Conexao, S("UPDATE XML_DETAIL SET CFOP = :C WHERE FK_XML_MASTER = :U AND FKEMPRESA = :E AND "
                                 "(CFOP IS NULL OR TRIM(CFOP) = '')"));
        q.Param(S("C")).ComoTexto(cfop);
        q.Param(S("U")).ComoInteiro(d.idUsuario);
        q.Param(S("E")).ComoInteiro(d.idEmpresa);
        q.Executar();
        n = q.RegistrosAfetados();
    });
    return n;
}

namespace {
// The units per package stored since the line's cost and price were last
// computed (a line staged before the factor was kept has none to compare).
bool FatorMudouDesdeAConta(const TLinha& l) {
    const QVariant lembrado = l.value(S("FATOR_RECALCULADO"));
    if (lembrado.isNull() || !lembrado.isValid()) return false;
    const Decimal diferenca = Dec(l, "QUANT_S") - Dec(l, "FATOR_RECALCULADO");
    const Decimal limite(1, 5);
    return diferenca > limite || diferenca < Decimal() - limite;
}
// A factor over 1 on a line still sold in the package unit it came in.
bool EmbalagemComFatorSemConta(const TLinha& l) {
    return Dec(l, "QUANT_S") > Decimal::DeInteiro(1) && Txt(l, "UND_S") == Txt(l, "UND_E") && EhUnidadeDeEmbalagem(Txt(l, "UND_E"));
}
}  // namespace

int AplicarFatoresInformados(TDados& d) {
    const TLinha master = Master(d);
    QList<TLinha> linhas = Linhas(d);
    const TContextoCusto c = Contexto(d, master, linhas);
    int n = 0;
    for (TLinha& l : linhas) {
        if (!FatorMudouDesdeAConta(l) && !EmbalagemComFatorSemConta(l)) continue;
        QuantidadeTotal(l);
        RecalcularLinha(l, c, kModoFator);
        GarantirUnidade(d, Txt(l, "UND_S"), Txt(l, "UND_S"));
        Gravar(d, l);
        ++n;
    }
    return n;
}

TRecusa VincularLinhaAoProduto(TDados& d, int linha, int produto) {
    TRecusa recusa;
    try {
        d.GravarAtomico(S("vincular item do XML"), [&] {
            TravarNotaEmConferencia(d);
            TLinha l = LinhaPorCodigo(d, linha);
            const TLinha p = Produto(d, produto);
            if (p.isEmpty()) throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("Produto %1 não existe.").arg(produto)));
            l.insert(S("ID_PRODUTO_LOC"), produto);
            l.insert(S("PR_VENDA"), V(Dec(p, "PR_VENDA")));
            PreencherLinhaDoProduto(d, l);
            Gravar(d, l);
            RecalcularUma(d, l, kModoProduto);
            LogInfo(kArea, S("item vinculado por botao a produto existente"),
                    QStringLiteral("produto %1 | Pr.Venda %2").arg(produto).arg(Dec(l, "PR_VENDA").Arredondado(2).ParaTexto()));
        });
    } catch (const ERecusa& e) {
        recusa = e.Recusa();
    }
    return recusa;
}

TRecusa DesvincularLinha(TDados& d, int linha) {
    return GravarNaConferencia(d, S("desvincular item do XML"), [&] {
        TLinha l = LinhaPorCodigo(d, linha);
        const int produto = Int(l, "ID_PRODUTO_LOC");
        if (produto > 0) {
            TConsulta q(d.Conexao, S("DELETE FROM XMLPRODUTO WHERE ID_FORNECEDOR = :F AND ID_PRODUTO_LOCAL = :P"));
            q.Param(S("F")).ComoInteiro(Int(Master(d), "ID_FORNECEDOR"));
            q.Param(S("P")).ComoInteiro(produto);
            q.Executar();
        }
        l.insert(S("ID_PRODUTO_LOC"), QVariant());
        Gravar(d, l);
    });
}

int DesvincularTodas(TDados& d, TRecusa* recusa) {
    int n = 0;
    const TRecusa r = GravarNaConferencia(d, S("desvincular todos os itens do XML"), [&] {
        const int fornecedor = Int(Master(d), "ID_FORNECEDOR");
        for (const TLinha& l : Linhas(d)) {
            const int produto = Int(l, "ID_PRODUTO_LOC");
            if (produto <= 0) continue;
            TConsulta apaga(d.Conexao, S("DELETE FROM XMLPRODUTO WHERE ID_FORNECEDOR = :F AND ID_PRODUTO_LOCAL = :P"));
            apaga.Param(S("F")).ComoInteiro(fornecedor);
            apaga.Param(S("P")).ComoInteiro(produto);
            apaga.Executar();
            TConsulta solta(d.Conexao, S("UPDATE XML_DETAIL SET ID_PRODUTO_LOC = NULL, CHECAR = 'S' WHERE CODIGO = :C"));
            solta.Param(S("C")).ComoInteiro(Int(l, "CODIGO"));
            solta.Executar();
            ++n;
        }
    });
    if (recusa) *recusa = r;
    return r.Vazia() ? n : 0;
}

int SoltarVinculosOrfaos(TDados& d) {
    int n = 0;
    try {
        d.GravarAtomico(S("soltar vinculos orfaos do XML"), [&] {
            TConsulta q(d.Conexao, S("UPDATE XML_DETAIL X SET X.ID_PRODUTO_LOC = NULL WHERE X.ID_PRODUTO_LOC > 0 AND "
                                     "NOT EXISTS (SELECT 1 FROM PRODUTO P WHERE P.CODIGO = X.ID_PRODUTO_LOC)"));
            q.Executar();
            n = q.RegistrosAfetados();
        });
    } catch (const std::exception& e) {
        LogErro(kArea, S("limpar vinculo orfao"), QString::fromUtf8(e.what()));
        return 0;
    }
    if (n > 0) LogAviso(kArea, S("vinculo orfao solto no staging"), QStringLiteral("%1 item(ns) apontavam para produto excluido").arg(n));
    return n;
}

bool TrazerPrecoDoCadastro(TDados& d, int linha, int produto) {
    bool mudou = false;
    GravarNaConferencia(d, S("preco do cadastro na linha do XML"), [&] {
        TLinha l = LinhaPorCodigo(d, linha);
        const Decimal venda = Dec(Produto(d, produto), "PR_VENDA");
        const Decimal diferenca = venda - Dec(l, "PR_VENDA");
        if (!(venda > Decimal()) || (diferenca < Decimal(5, 3) && -diferenca < Decimal(5, 3))) return;
        l.insert(S("PR_VENDA"), V(venda));
        RecalcularUma(d, l, kModoPreco);
        mudou = true;
        LogInfo(kArea, S("preco do produto cadastrado levado a linha"),
                QStringLiteral("produto %1 | Pr.Venda %2").arg(produto).arg(venda.Arredondado(2).ParaTexto()));
    });
    return mudou;
}

int ProdutoJaCadastrado(TDados& d, int linha, bool* porBarra) {
    const TLinha l = LinhaPorCodigo(d, linha);
    return Candidato(d, Txt(l, "CODBARRA"), Txt(l, "DESCRICAO_LOCAL"), porBarra);
}

TRecusa PodeCadastrar(TDados& d, int linha) {
    if (const TRecusa r = RecusaDaNotaFinalizada(d, Master(d)); !r.Vazia()) return r;
    const TLinha l = LinhaPorCodigo(d, linha);
    if (Int(l, "ID_PRODUTO_LOC") > 0) return TRecusa::Aviso(kAtencao, QString::fromUtf8("Este item já está vinculado a um produto."));
    if (Int(l, "FK_GRUPO") <= 0) return TRecusa::Aviso(kAtencao, QString::fromUtf8("Informe o grupo deste item."), S("FK_GRUPO"));
    return {};
}

TProdutoEmEdicao ProdutoDaLinha(TDados& d, int linha) {
    const TLinha l = LinhaPorCodigo(d, linha);
    const TLinha master = Master(d);
    TProdutoEmEdicao p = NovoProduto(d);
    Decimal b = Dec(l, "PRECO_S");
    const Decimal custo = Dec(l, "PRECO_CUSTO") > Decimal() ? Dec(l, "PRECO_CUSTO") : b;
    const Decimal venda = Dec(l, "PR_VENDA");
    p.Definir(S("ATIVO"), S("S"));
    p.Definir(S("DESCRICAO"), Txt(l, "DESCRICAO_LOCAL"));
    const QString barra = Txt(l, "CODBARRA");
    p.Definir(S("CODBARRA"), barra.toUpper() == QLatin1String("SEM GTIN") ? QString() : barra);
    p.Definir(S("REFERENCIA"), Txt(l, "REFERENCIA"));
    p.Definir(S("ULTFORN"), Int(master, "ID_FORNECEDOR"));
    p.Definir(S("GRUPO"), Int(l, "FK_GRUPO"));
    p.Definir(S("CEST"), Txt(l, "CEST"));
    p.Definir(S("NCM"), Txt(l, "NCM"));
    p.Definir(S("UNIDADE"), Txt(l, "UND_S").isEmpty() ? S("UN") : Txt(l, "UND_S"));
    p.Definir(S("PR_CUSTO"), V(b.Arredondado(2)));
    p.Definir(S("PR_CUSTO2"), V(custo.Arredondado(2)));
    p.Definir(S("PR_VENDA"), V(venda.Arredondado(2)));
    p.Definir(S("MARGEM"), V(Dec(l, "PR_SUGESTAO")));
    p.Definir(S("QTD_ATUAL"), V(Decimal()));
    p.Definir(S("QTD_MIN"), V(Decimal::DeInteiro(2)));
    p.Definir(S("TIPO"), S("00-MERCADORIA PARA REVENDA"));
    p.Definir(S("PAGA_COMISSAO"), S("S"));
    p.Definir(S("EFISCAL"), S("S"));
    p.Definir(S("GRADE"), S("N"));
    p.Definir(S("PRECO_VARIAVEL"), S("N"));
    // The register's taxation where the company gives none: the system's
    // defaults, with the goods' origin from the supplier's CST.
    auto padrao = [&p](const char* coluna, const char* valor) {
        if (p.Texto(S(coluna)).trimmed().isEmpty()) p.Definir(S(coluna), S(valor));
    };
    const QString origem = Txt(l, "CST_E").size() >= 3 && Txt(l, "CST_E").at(0).isDigit() ? Txt(l, "CST_E").left(1) : S("0");
    padrao("CFOP", "5102");
    if (p.Texto(S("CSTICMS")).trimmed().isEmpty()) p.Definir(S("CSTICMS"), origem + S("41"));
    padrao("CSOSN", "102");
    padrao("CFOP_EXTERNO", "6102");
    padrao("CST_EXTERNO", "041");
    padrao("CSOSN_EXTERNO", "102");
    padrao("CSTE", "07");
    padrao("CSTS", "07");
    padrao("CSTIPI", "53");
    p.Definir(S("ORIGEM"), origem.toInt());
    // A supplier's ST line makes the new product a substitution one.
    const QString cst = Txt(l, "CST_E").right(2);
    const QString cfopE = Txt(l, "CFOP_E");
    if (QSet<QString>{S("10"), S("30"), S("60"), S("70")}.contains(cst) ||
        QSet<QString>{S("5401"), S("5402"), S("5403"), S("5405"), S("6401"), S("6403"), S("6404")}.contains(cfopE)) {
        p.Definir(S("CFOP"), S("5405"));
        p.Definir(S("CSTICMS"), Txt(l, "CST_E").left(1) + S("60"));
        p.Definir(S("CSOSN"), S("500"));
    }
    return p;
}

TRecusa CadastrarProdutoDaLinha(TDados& d, int linha, int* criado) {
    if (const TRecusa r = PodeCadastrar(d, linha); !r.Vazia()) return r;
    TProdutoEmEdicao p = ProdutoDaLinha(d, linha);
    if (!GravarProduto(d, p)) return TRecusa{QString(), QString(), QString(), false, true};
    const int produto = p.Codigo();
    if (criado) *criado = produto;
    return VincularLinhaAoProduto(d, linha, produto);
}

}  // namespace ConferenciaXml
