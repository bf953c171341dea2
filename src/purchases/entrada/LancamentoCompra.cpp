#include "purchases/entrada/LancamentoCompra.h"
#include "core/data/Formatacao.h"
#include "core/data/Validacao.h"

#include "catalog/CustoEntrada.h"
#include "core/data/Dados.h"
#include "core/data/PrecosProduto.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "pos/DeliveryPDV.h"
#include "purchases/entrada/Bonificacao.h"
#include "purchases/entrada/CompraController.h"
#include "purchases/entrada/TextosCompras.h"
#include "registers/Travas.h"

#include <QSet>
#include <functional>
#include <cmath>

using namespace LinhaDoBanco;

namespace LancamentoCompra {
const TColunaDoTotal kColunasDosTotais[10] = {
    {"BASE_ICM", "BASE_ICMS", "Base ICMS", &TTotaisDaCompra::BaseIcms}, {"TOTAL_ICM", "VL_ICMS", "Valor ICMS", &TTotaisDaCompra::Icms},
    {"BASE_ST", "BASE_ST", "Base ST", &TTotaisDaCompra::BaseSt},        {"TOTAL_ST", "VL_ST", "Valor ST", &TTotaisDaCompra::St},
    {"BASE_IPI", "BASE_IPI", "Base IPI", &TTotaisDaCompra::BaseIpi},    {"TOTAL_IPI", "VL_IPI", "Valor IPI", &TTotaisDaCompra::Ipi},
    {"BASE_PIS", "BASE_PIS", "Base PIS", &TTotaisDaCompra::BasePis},    {"TOTAL_PIS", "VL_PIS", "Valor PIS", &TTotaisDaCompra::Pis},
    {"BASE_COF", "BASE_COF", "Base COFINS", &TTotaisDaCompra::BaseCof}, {"TOTAL_COF", "VL_COF", "Valor COFINS", &TTotaisDaCompra::Cof}};

namespace {
const QString kArea = QStringLiteral("Compras");
const QString kAtencao = QString::fromUtf8("Atenção");
QString S(const char* s) { return QString::fromLatin1(s); }

void Travar(TDados& d, int compra) {
    TConsulta q(d.Conexao, S("SELECT ID FROM COMPRA WHERE ID = :C WITH LOCK"));
    q.Param(S("C")).ComoInteiro(compra);
    q.Abrir();
    if (q.Vazia()) throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("A compra %1 não existe mais.").arg(compra)));
}

bool MoveEstoque(const TLinha& compra, const QString& geraEsLinha) {
    const QString cab = Txt(compra, "GERA_ES").isEmpty() ? S("S") : Txt(compra, "GERA_ES");
    const QString efetivo = geraEsLinha.trimmed().isEmpty() ? cab : geraEsLinha.trimmed();
    return cab != QLatin1String("N") && efetivo != QLatin1String("N");
}

void Movimentar(TDados& d, int produto, int grade, const Decimal& delta, const QString& compra, const QString& motivo) {
    if (delta.EhZero()) return;
    TCompraController::SomarEstoqueProduto(d, produto, delta);
    TCompraController::SomarEstoqueGrade(d, grade, delta);
    TCompraController::GravarKardex(d, produto, delta > Decimal() ? S("E") : S("S"), delta, S("COMPRA ") + compra, motivo);
}

// TOTAL of a typed purchase from its header: the lines' sum, the IPI and the
// note's expenses (the ST retained is not added).
void CalcularTotal(TDados& d, int compra) {
    TConsulta t(d.Conexao, S("UPDATE COMPRA SET TOTAL = SUBTOTAL + TOTAL_IPI + FRETE + DESPESAS + SEGURO - DESCONTO "
                             "WHERE ID = :C AND LEUXML <> 'S'"));
    t.Param(S("C")).ComoInteiro(compra);
    t.Executar();
}

// After a line is stored or deleted: the subtotal and the ten tax totals
// from the lines (a total typed over goes), then TOTAL.
void RecalcularTotais(TDados& d, int compra) {
    if (Txt(Compra(d, compra), "LEUXML") == QLatin1String("S")) return;
    QString somas = S("COALESCE(SUM(VL_ITEM), 0) AS SUBTOTAL");
    for (const TColunaDoTotal& t : kColunasDosTotais)
        somas += QStringLiteral(", COALESCE(SUM(%1), 0) AS %2").arg(QLatin1String(t.SomaDasLinhas), QLatin1String(t.Coluna));
    const QList<TLinha> r = Ler(d, S("SELECT ") + somas + S(" FROM COMPRA_ITENS WHERE FK_COMPRA = :C"), {{S("C"), compra}});
    TLinha colunas{{S("SUBTOTAL"), V(Dec(r.value(0), "SUBTOTAL"))}};
    for (const TColunaDoTotal& t : kColunasDosTotais) colunas.insert(QLatin1String(t.Coluna), V(Dec(r.value(0), t.Coluna)));
    Atualizar(d, S("COMPRA"), S("ID"), compra, colunas);
    CalcularTotal(d, compra);
}

TItemEntrada ItemDeCusto(const TLinha& i) {
    TItemEntrada e;
    e.ValorProdutos = Dec(i, "VL_ITEM") > Decimal() ? Dec(i, "VL_ITEM") : Dec(i, "QTD") * Dec(i, "VL_UNITARIO");
    e.ValorDesconto = Dec(i, "DESCONTO");
    e.ValorIPI = Dec(i, "VL_IPI");
    e.ValorST = Dec(i, "VL_ST");
    e.ValorFrete = Dec(i, "FRETE1");
    e.ValorSeguro = Dec(i, "SEGURO");
    e.ValorDespesas = Dec(i, "DESPESA");
    e.ValorICMS = Dec(i, "VL_ICMS");
    e.ValorPIS = Dec(i, "VL_PIS");
    e.ValorCOFINS = Dec(i, "VL_COF");
    e.QuantidadeVenda = Dec(i, "QTD");
    return e;
}

Decimal CustoDaCompra(const TLinha& i) {
    const Decimal b = CustoUnitarioBase(ItemDeCusto(i));
    return b > Decimal() ? b : Dec(i, "VL_UNITARIO");
}

bool AjustaCustoEPreco(TDados& d, const TLinha& c, const QList<TLinha>& itens, bool atualizaPreco, TResultadoFinalizacao& r) {
    const int compra = Int(c, "ID");
    const QString ajustaPc = Txt(c, "AJUSTA_PC");
    bool ajustaCusto = ajustaPc == QLatin1String("S");
    if (ajustaPc.isEmpty()) {
        const QList<TLinha> e = Ler(d, S("SELECT NT_COMPRA_IMP_CUSTO FROM EMPRESA WHERE CODIGO = :E"), {{S("E"), Int(c, "EMPRESA")}});
        ajustaCusto = !e.isEmpty() && Txt(e[0], "NT_COMPRA_IMP_CUSTO") == QLatin1String("S");
    }
    if (ajustaCusto) {
        for (const TLinha& i : itens) {
            if (Int(i, "FK_PRODUTO") <= 0 || Dec(i, "QTD") <= Decimal() || CfopNaoOneroso(&d.Conexao, Txt(i, "CFOP"))) continue;
            const Decimal compraUnit = CustoDaCompra(i);
            Decimal cheio = Dec(i, "PRECO_CUSTO");
            if (cheio <= Decimal()) cheio = CustoUnitarioEntrada(ItemDeCusto(i), OpcoesCustoPadrao());
            if (AjustaCusto(d, Int(i, "FK_PRODUTO"), compraUnit, cheio > Decimal() ? cheio : compraUnit)) ++r.CustosAjustados;
            else ++r.FalhasDeCusto;
        }
        LogInfo(kArea, S("Finalizar: custo dos produtos"), QStringLiteral("%1 ajustado(s), %2 falha(s)").arg(r.CustosAjustados).arg(r.FalhasDeCusto));
    } else {
        LogInfo(kArea, S("Finalizar: custo NAO ajustado"), S("AJUSTA_PC da nota e o flag da empresa estao desligados"));
    }
    if (!atualizaPreco) {
        LogInfo(kArea, S("Finalizar: preco de venda NAO ajustado"), S("checkbox \"Atualiza Pr.Venda\" desmarcado"));
        return true;
    }
    for (const TLinha& i : itens) {
        const int produto = Int(i, "FK_PRODUTO");
        if (produto <= 0) continue;
        if (CfopNaoOneroso(&d.Conexao, Txt(i, "CFOP"))) {
            const QList<TLinha> p = Ler(d, S("SELECT COALESCE(PR_VENDA, 0) AS PR_VENDA FROM PRODUTO WHERE CODIGO = :P"), {{S("P"), produto}});
            if (!p.isEmpty() && Dec(p[0], "PR_VENDA") > Decimal()) continue;
        }
        if (Dec(i, "PR_VENDA") <= Decimal()) {
            ++r.SoCusto;
            continue;
        }
        if (AjustaPreco(d, produto, compra, CustoDaCompra(i), Dec(i, "PR_VENDA"), true, false)) ++r.PrecosAjustados;
        else ++r.FalhasDePreco;
    }
    return true;
}
}  // namespace

TLinha Compra(TDados& d, int compra) {
    const QList<TLinha> r = Ler(d, S("SELECT C.*, P.RAZAO AS NOME_FORNECEDOR FROM COMPRA C LEFT JOIN PESSOA P ON P.CODIGO = C.FORNECEDOR "
                                     "WHERE C.ID = :C"),
                                {{S("C"), compra}});
    return r.isEmpty() ? TLinha() : r[0];
}

QList<TLinha> Itens(TDados& d, int compra) {
    return Ler(d, S("SELECT I.*, P.DESCRICAO AS DESCRICAO_PRODUTO FROM COMPRA_ITENS I LEFT JOIN PRODUTO P ON P.CODIGO = I.FK_PRODUTO "
                    "WHERE I.FK_COMPRA = :C ORDER BY I.ITEM"),
               {{S("C"), compra}});
}

TCabecalhoCompra CabecalhoNovo() {
    TCabecalhoCompra c;
    c.DtEmissao = c.DtEntrada = Relogio::Agora().date();
    return c;
}

TRecusa ConferirFornecedor(TDados& d, TCabecalhoCompra& c, int fornecedor) {
    if (fornecedor <= 0 || Ler(d, S("SELECT CODIGO FROM PESSOA WHERE CODIGO = :P AND FORN = 'S'"), {{S("P"), fornecedor}}).isEmpty())
        return TRecusa::Aviso(kAtencao, S("Informe o fornecedor da compra."), S("FORNECEDOR"));
    c.Fornecedor = fornecedor;
    return {};
}

TRecusa ConferirChave(TCabecalhoCompra& c, const QString& digitada) {
    const QString chave = SoAlfanumericoMaiusculo(digitada);
    if (chave.isEmpty()) {
        c.Chave.clear();
        return {};
    }
    const TRecusa invalida = TRecusa::Aviso(kAtencao, QString::fromUtf8("Chave da NFe é Inválida"), S("CHAVE"));
    TPartesDaChave p;
    if (chave.size() != 44 || !ChaveDeAcessoValida(chave) || !PartesDaChave(chave, p)) return invalida;
    if (SoDigitosDoTexto(chave.mid(18)) != chave.mid(18) || SoDigitosDoTexto(p.cUF) != p.cUF) return invalida;
    static const QSet<int> kEstados{11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32,
                                    33, 35, 41, 42, 43, 50, 51, 52, 53};
    const int mes = p.AAMM.mid(2, 2).toInt();
    if (!kEstados.contains(p.cUF.toInt()) || SoDigitosDoTexto(p.AAMM) != p.AAMM || mes < 1 || mes > 12) return invalida;
    c.Chave = chave;
    c.Modelo = p.Modelo;
    c.Serie = p.Serie;
    c.NrNota = QString::number(p.Numero.toLongLong());
    return {};
}

namespace {
// Letters A-Z and digits 0-9 only (a digit of another script is not one of the note's).
bool SoLetrasEDigitosAscii(const QString& t) {
    for (QChar ch : t)
        if (!((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')))) return false;
    return true;
}
}  // namespace

TRecusa ConferirNota(TCabecalhoCompra& c, const QString& numero, const QString& serie, const QString& modelo) {
    const QString n = numero.trimmed();
    if (!n.isEmpty() && (SoDigitosDoTexto(n) != n || n.size() > 9 || n.toLongLong() <= 0))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("O número da nota vai de 1 a 999999999, só com dígitos."), S("NR_NOTA"));
    const QString s = serie.trimmed().toUpper(), m = modelo.trimmed().toUpper();
    if (s.size() > 3 || !SoLetrasEDigitosAscii(s))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("A série da nota tem até 3 letras ou dígitos."), S("SERIE"));
    if (m.size() > 2 || !SoLetrasEDigitosAscii(m))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("O modelo da nota tem até 2 letras ou dígitos."), S("MODELO"));
    c.NrNota = n.isEmpty() ? QString() : QString::number(n.toLongLong());
    c.Serie = s;
    c.Modelo = m;
    return {};
}

TRecusa ConferirDatas(TCabecalhoCompra& c, const QDate& emissao, const QDate& entrada) {
    if (!emissao.isValid() || !entrada.isValid())
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("Informe as datas de emissão e de entrada."), S("DTEMISSAO"));
    const QDate hoje = Relogio::Agora().date();
    for (const auto& [data, campo] : {std::pair{emissao, "DTEMISSAO"}, std::pair{entrada, "DTENTRADA"}})
        if (data < QDate(2000, 1, 1) || data > hoje)
            return TRecusa::Aviso(kAtencao, QString::fromUtf8("As datas da compra vão de 01/01/2000 até hoje."), S(campo));
    if (emissao > entrada)
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("A nota não pode ter sido emitida depois da entrada."), S("DTEMISSAO"));
    c.DtEmissao = emissao;
    c.DtEntrada = entrada;
    return {};
}

TRecusa ConferirDespesas(TCabecalhoCompra& c, const TDespesasDoCabecalho& v) {
    for (const Decimal* x : {&v.Frete, &v.Seguro, &v.Despesas, &v.Desconto})
        if (*x < Decimal() || *x > Decimal::DeInteiro(999999))
            return TRecusa::Aviso(kAtencao, QString::fromUtf8("Frete, seguro, outras despesas e desconto vão de 0 a 999.999,00."));
    c.Despesas = {v.Frete.Arredondado(2), v.Seguro.Arredondado(2), v.Despesas.Arredondado(2), v.Desconto.Arredondado(2)};
    return {};
}

TRecusa ConferirTotais(TCabecalhoCompra& c, const TTotaisDaCompra& v) {
    static const Decimal kMaximo = *Decimal::Ler(QStringLiteral("999999999.99"));
    for (const TColunaDoTotal& t : kColunasDosTotais) {
        const Decimal& x = v.*t.Membro;
        if (x < Decimal() || x > kMaximo)
            return TRecusa::Aviso(kAtencao, QString::fromUtf8("%1 vai de 0 a 999.999.999,99.").arg(QString::fromUtf8(t.Rotulo)),
                                  QLatin1String(t.Coluna));
    }
    for (const TColunaDoTotal& t : kColunasDosTotais) c.Totais.*t.Membro = (v.*t.Membro).Arredondado(2);
    return {};
}

TTotaisDaCompra TotaisDaCompra(const TLinha& compra) {
    TTotaisDaCompra t;
    for (const TColunaDoTotal& c : kColunasDosTotais) t.*c.Membro = Dec(compra, c.Coluna);
    return t;
}

QString TextoDoSelo(const QString& status) {
    const QString s = status.trimmed().toUpper();
    if (s == QLatin1String("N")) return S("NOVO");
    if (s == QLatin1String("A")) return S("ALTERANDO");
    if (s == QLatin1String("F")) return S("FECHADA");
    if (s == QLatin1String("C")) return S("CANCELADA");
    return s;
}

namespace {
// Only a typed purchase still open takes header edits.
TRecusa PodeEditarCabecalho(TDados& d, int compra) {
    const TLinha c = Compra(d, compra);
    if (c.isEmpty()) return TRecusa::Aviso(kAtencao, QString::fromUtf8("Compra %1 não existe.").arg(compra));
    if (Txt(c, "LEUXML").toUpper() == QLatin1String("S"))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("A compra veio do XML do fornecedor: o cabeçalho é o da nota."));
    if (Txt(c, "STATUS").toUpper() == QLatin1String("F") || Txt(c, "STATUS").toUpper() == QLatin1String("C"))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("A compra não está aberta."));
    return {};
}

// A header part of a stored purchase: checked into a scratch header, then its columns written.
TRecusa DefinirParte(TDados& d, int compra, const QString& assunto, const std::function<TRecusa(TCabecalhoCompra&)>& conferir,
                     const std::function<TLinha(const TCabecalhoCompra&)>& colunas) {
    if (const TRecusa r = PodeEditarCabecalho(d, compra); !r.Vazia()) return r;
    TCabecalhoCompra c;
    if (const TRecusa r = conferir(c); !r.Vazia()) return r;
    d.GravarAtomico(assunto, [&] {
        Atualizar(d, S("COMPRA"), S("ID"), compra, colunas(c));
        CalcularTotal(d, compra);
    });
    return {};
}

QVariant TextoOuNulo(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// The header as a new row takes it, whole: every part checked again, a
// supplier required (the row needs one).
TRecusa ConferirCabecalho(TDados& d, const TCabecalhoCompra& c, TCabecalhoCompra& limpo) {
    limpo = c;
    if (TRecusa r = ConferirFornecedor(d, limpo, c.Fornecedor); !r.Vazia()) return r;
    if (TRecusa r = ConferirChave(limpo, c.Chave); !r.Vazia()) return r;
    // A number, series or model typed after the key stands; a blank one takes the key's.
    if (TRecusa r = ConferirNota(limpo, c.NrNota.isEmpty() ? limpo.NrNota : c.NrNota, c.Serie.isEmpty() ? limpo.Serie : c.Serie,
                                 c.Modelo.isEmpty() ? limpo.Modelo : c.Modelo);
        !r.Vazia())
        return r;
    if (TRecusa r = ConferirDatas(limpo, c.DtEmissao, c.DtEntrada); !r.Vazia()) return r;
    return ConferirDespesas(limpo, c.Despesas);
}

// The new purchase's row, in the running write: its number from the numbering service.
int InserirCompra(TDados& d, const TCabecalhoCompra& c) {
    const int id = d.Numerador(S("COMPRA"), S("ID"), S("N"));
    TLinha l{{S("ID"), id}, {S("EMPRESA"), d.idEmpresa}, {S("DTENTRADA"), c.DtEntrada}, {S("DTEMISSAO"), c.DtEmissao},
             {S("FORNECEDOR"), c.Fornecedor}, {S("NR_NOTA"), TextoOuNulo(c.NrNota)}, {S("SERIE"), TextoOuNulo(c.Serie)},
             {S("MODELO"), TextoOuNulo(c.Modelo)}, {S("CHAVE"), TextoOuNulo(c.Chave)},
             {S("FRETE"), V(c.Despesas.Frete)}, {S("SEGURO"), V(c.Despesas.Seguro)}, {S("DESPESAS"), V(c.Despesas.Despesas)},
             {S("DESCONTO"), V(c.Despesas.Desconto)},
             {S("GERA_CP"), S("S")}, {S("GERA_ES"), c.GeraEstoque ? S("S") : S("N")}, {S("AJUSTA_PV"), S("N")}, {S("AJUSTA_PC"), S("S")},
             {S("LEUXML"), S("N")}, {S("EHFISCAL"), S("N")}, {S("STATUS"), S("A")}};
    for (const char* z : {"SUBTOTAL", "TOTAL", "BASE_ICM", "TOTAL_ICM", "BASE_ST", "TOTAL_ST", "BASE_IPI", "TOTAL_IPI", "BASE_PIS",
                          "TOTAL_PIS", "BASE_COF", "TOTAL_COF"})
        l.insert(S(z), V(Decimal()));
    Inserir(d, S("COMPRA"), l);
    return id;
}
}  // namespace

TRecusa DefinirChave(TDados& d, int compra, const QString& digitada) {
    return DefinirParte(d, compra, S("chave da compra"), [&](TCabecalhoCompra& c) { return ConferirChave(c, digitada); },
                        [](const TCabecalhoCompra& c) {
                            if (c.Chave.isEmpty()) return TLinha{{S("CHAVE"), QVariant()}};
                            return TLinha{{S("CHAVE"), c.Chave}, {S("MODELO"), c.Modelo}, {S("SERIE"), c.Serie}, {S("NR_NOTA"), c.NrNota}};
                        });
}

TRecusa DefinirFornecedor(TDados& d, int compra, int fornecedor) {
    return DefinirParte(d, compra, S("fornecedor da compra"), [&](TCabecalhoCompra& c) { return ConferirFornecedor(d, c, fornecedor); },
                        [](const TCabecalhoCompra& c) { return TLinha{{S("FORNECEDOR"), c.Fornecedor}}; });
}

TRecusa DefinirNota(TDados& d, int compra, const QString& numero, const QString& serie, const QString& modelo) {
    return DefinirParte(d, compra, S("numero da nota da compra"), [&](TCabecalhoCompra& c) { return ConferirNota(c, numero, serie, modelo); },
                        [](const TCabecalhoCompra& c) {
                            return TLinha{{S("NR_NOTA"), TextoOuNulo(c.NrNota)}, {S("SERIE"), TextoOuNulo(c.Serie)}, {S("MODELO"), TextoOuNulo(c.Modelo)}};
                        });
}

TRecusa DefinirDatas(TDados& d, int compra, const QDate& emissao, const QDate& entrada) {
    return DefinirParte(d, compra, S("datas da compra"), [&](TCabecalhoCompra& c) { return ConferirDatas(c, emissao, entrada); },
                        [](const TCabecalhoCompra& c) { return TLinha{{S("DTEMISSAO"), c.DtEmissao}, {S("DTENTRADA"), c.DtEntrada}}; });
}

TRecusa DefinirDespesas(TDados& d, int compra, const TDespesasDoCabecalho& v) {
    return DefinirParte(d, compra, S("despesas da compra"), [&](TCabecalhoCompra& c) { return ConferirDespesas(c, v); },
                        [](const TCabecalhoCompra& c) {
                            return TLinha{{S("FRETE"), V(c.Despesas.Frete)}, {S("SEGURO"), V(c.Despesas.Seguro)},
                                          {S("DESPESAS"), V(c.Despesas.Despesas)}, {S("DESCONTO"), V(c.Despesas.Desconto)}};
                        });
}

TRecusa DefinirTotais(TDados& d, int compra, const TTotaisDaCompra& v) {
    return DefinirParte(d, compra, S("totais da compra"), [&](TCabecalhoCompra& c) { return ConferirTotais(c, v); },
                        [](const TCabecalhoCompra& c) {
                            TLinha l;
                            for (const TColunaDoTotal& t : kColunasDosTotais) l.insert(QLatin1String(t.Coluna), V(c.Totais.*t.Membro));
                            return l;
                        });
}

TRecusa DefinirGeraEstoque(TDados& d, int compra, bool gera) {
    if (const TRecusa r = PodeEditarCabecalho(d, compra); !r.Vazia()) return r;
    TRecusa recusa;
    try {
        d.GravarAtomico(S("gera estoque da compra"), [&] {
            // The header held: a line typed on another computer meanwhile waits for this.
            Travar(d, compra);
            if (!Itens(d, compra).isEmpty())
                throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("A compra já tem itens: \"Gera Estoque\" só muda antes do "
                                                                          "primeiro item."), S("GERA_ES")));
            Atualizar(d, S("COMPRA"), S("ID"), compra, {{S("GERA_ES"), gera ? S("S") : S("N")}});
        });
    } catch (const ERecusa& e) {
        recusa = e.Recusa();
    }
    return recusa;
}

TRecusa AplicarMargem(TDados& d, int compra, int item, const Decimal& margem) {
    if (margem < Decimal() || margem > Decimal::DeInteiro(100000))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("A margem vai de 0 a 100.000%."));
    const QList<TLinha> itens = Itens(d, compra);
    if (itens.isEmpty()) return TRecusa::Aviso(kAtencao, QString::fromUtf8("Esta compra não tem itens."));
    const TLinha c = Compra(d, compra);
    if (Txt(c, "STATUS").toUpper() == QLatin1String("C")) return TRecusa::Aviso(kAtencao, QString::fromUtf8("A compra está cancelada."));
    d.GravarAtomico(S("margem nos itens da compra"), [&] {
        for (const TLinha& i : itens) {
            if (item > 0 && Int(i, "ID") != item) continue;
            const Decimal unitario = Dec(i, "VL_UNITARIO");
            const Decimal venda = (unitario + (unitario * margem).Dividido(Decimal::DeInteiro(100), 6)).Arredondado(2);
            Atualizar(d, S("COMPRA_ITENS"), S("ID"), Int(i, "ID"), {{S("PR_VENDA"), V(venda)}});
        }
    });
    return {};
}

TItemCompra ItemDoProduto(TDados& d, int produto) {
    TItemCompra i;
    const QList<TLinha> p = Ler(d, S("SELECT PR_CUSTO, CSTE, CSTIPI, ALIQ_PIS, ALIQ_COF FROM PRODUTO WHERE CODIGO = :P"), {{S("P"), produto}});
    if (p.isEmpty()) return i;
    i.Produto = produto;
    i.VlUnitario = Dec(p[0], "PR_CUSTO");
    i.CstPis = i.CstCof = Txt(p[0], "CSTE");
    i.CstIpi = Txt(p[0], "CSTIPI");
    i.AliqPis = Dec(p[0], "ALIQ_PIS");
    i.AliqCof = Dec(p[0], "ALIQ_COF");
    return i;
}

TRecusa ConferirItem(const TItemCompra& i) {
    if (i.Produto <= 0) return TRecusa::Aviso(kAtencao, QString::fromUtf8("Informe o produto do item."), S("FK_PRODUTO"));
    if (i.Qtd < Decimal()) return TRecusa::Aviso(kAtencao, QString::fromUtf8("Quantidade Inválida!"), S("QTD"));
    if (i.Qtd > Decimal::DeInteiro(9999)) return TRecusa::Aviso(kAtencao, S("Quantidade maior que o permitido!"), S("QTD"));
    const Decimal valor = i.Qtd * i.VlUnitario;
    if (i.VlUnitario < Decimal()) return TRecusa::Aviso(kAtencao, QString::fromUtf8("Valor Inválido!"), S("VL_UNITARIO"));
    if (valor > Decimal::DeInteiro(999999)) return TRecusa::Aviso(kAtencao, S("Valor maior que o permitido!"), S("VL_UNITARIO"));
    for (const Decimal* a : {&i.AliqIcms, &i.AliqPis, &i.AliqCof, &i.AliqIpi, &i.AliqSt})
        if (*a < Decimal() || *a > Decimal::DeInteiro(100))
            return TRecusa::Aviso(kAtencao, QString::fromUtf8("As alíquotas vão de 0 a 100%."));
    if (!i.Cfop.isEmpty() && (i.Cfop.size() != 4 || SoDigitosDoTexto(i.Cfop) != i.Cfop))
        return TRecusa::Aviso(kAtencao, QString::fromUtf8("O CFOP tem 4 dígitos."), S("CFOP"));
    return {};
}

TRecusa GravarItem(TDados& d, TItemCompra& i, const TCabecalhoCompra* cabecalhoNovo) {
    const bool compraNova = i.Compra <= 0;
    TCabecalhoCompra cabecalho;
    if (compraNova) {
        if (!cabecalhoNovo) return TRecusa::Aviso(kAtencao, QString::fromUtf8("A compra não existe."));
        i.Id = 0;
        if (const TRecusa r = ConferirCabecalho(d, *cabecalhoNovo, cabecalho); !r.Vazia()) return r;
    }
    if (const TRecusa r = ConferirItem(i); !r.Vazia()) return r;
    TRecusa recusa;
    const bool novo = i.Id == 0;
    // A write undone (refused, or failed) leaves no purchase behind: the line goes back to a purchase not stored.
    auto desfazer = [&] {
        if (novo) i.Id = 0;
        if (compraNova) i.Compra = 0;
    };
    try {
        GravarComTrava(d, S("item da compra"), [&] {
            if (compraNova) i.Compra = InserirCompra(d, cabecalho);
            Travar(d, i.Compra);
            const TLinha c = Compra(d, i.Compra);
            if (Txt(c, "STATUS") == QLatin1String("C") || Txt(c, "STATUS") == QLatin1String("F"))
                throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("Compra fechada ou cancelada não recebe itens.")));
            if (Txt(c, "LEUXML") == QLatin1String("S"))
                throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("Os itens de uma compra do XML vêm da nota.")));
            const Decimal vlItem = (i.Qtd * i.VlUnitario).Arredondado(6);
            auto imposto = [&](const Decimal& aliq) { return (vlItem * aliq).Dividido(Decimal::DeInteiro(100), 2); };
            TLinha l{{S("FK_PRODUTO"), i.Produto},
                     {S("FK_GRADE_PRODUTO"), i.Grade},
                     {S("CFOP"), i.Cfop.isEmpty() ? S("....") : i.Cfop},
                     {S("CST_ICM"), i.CstIcms.isEmpty() ? S("...") : i.CstIcms},
                     {S("CST_PIS"), TextoOuNulo(i.CstPis.left(3))},
                     {S("CST_COF"), TextoOuNulo(i.CstCof.left(3))},
                     {S("CST_IPI"), TextoOuNulo(i.CstIpi.left(3))},
                     {S("QTD"), V(i.Qtd)},
                     {S("E_MEDIO"), V(i.Qtd)},
                     {S("VL_UNITARIO"), V(i.VlUnitario)},
                     {S("VL_ITEM"), V(vlItem)},
                     {S("BASE_ICMS"), V(vlItem)},
                     {S("ALIQ_ICMS"), V(i.AliqIcms)},
                     {S("VL_ICMS"), V((vlItem * i.AliqIcms).Dividido(Decimal::DeInteiro(100), 6))},
                     {S("BASE_PIS"), V(vlItem)},  {S("ALIQ_PIS"), V(i.AliqPis)}, {S("VL_PIS"), V(imposto(i.AliqPis))},
                     {S("BASE_COF"), V(vlItem)},  {S("ALIQ_COF"), V(i.AliqCof)}, {S("VL_COF"), V(imposto(i.AliqCof))},
                     {S("BASE_IPI"), V(vlItem)},  {S("ALIQ_IPI"), V(i.AliqIpi)}, {S("VL_IPI"), V(imposto(i.AliqIpi))},
                     {S("BASE_ST"), V(vlItem)},   {S("ALIQ_ST"), V(i.AliqSt)},   {S("VL_ST"), V(imposto(i.AliqSt))},
                     {S("PR_VENDA"), V(i.PrVenda)},
                     {S("FK_USUARIO"), d.idUsuario}};
            const QString nota = Txt(c, "NR_NOTA");
            if (novo) {
                i.Id = d.Numerador(S("COMPRA_ITENS"), S("ID"), S("N"));
                const QList<TLinha> m = Ler(d, S("SELECT COALESCE(MAX(ITEM), 0) AS M FROM COMPRA_ITENS WHERE FK_COMPRA = :C"), {{S("C"), i.Compra}});
                l.insert(S("ID"), i.Id);
                l.insert(S("ITEM"), Int(m[0], "M") + 1);
                l.insert(S("FK_COMPRA"), i.Compra);
                l.insert(S("EMPRESA"), Int(c, "EMPRESA"));
                l.insert(S("GERA_CP"), Txt(c, "GERA_CP"));
                l.insert(S("GERA_ES"), Txt(c, "GERA_ES"));
                l.insert(S("SITUACAO"), Txt(c, "STATUS"));
                for (const char* z : {"FRETE1", "DESPESA", "DESCONTO", "SEGURO"}) l.insert(S(z), V(Decimal()));
                Inserir(d, S("COMPRA_ITENS"), l);
                if (MoveEstoque(c, Txt(c, "GERA_ES")))
                    Movimentar(d, i.Produto, i.Grade, i.Qtd, QString::number(i.Compra), S("Entrada da nota ") + nota);
            } else {
                const QList<TLinha> antes = Ler(d, S("SELECT * FROM COMPRA_ITENS WHERE ID = :I AND FK_COMPRA = :C WITH LOCK"),
                                                {{S("I"), i.Id}, {S("C"), i.Compra}});
                if (antes.isEmpty()) throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("O item não existe mais.")));
                const TLinha& a = antes[0];
                if (Dec(a, "QTD") != i.Qtd || Dec(a, "VL_ITEM") != vlItem) l.insert(S("PRECO_CUSTO"), QVariant());
                Atualizar(d, S("COMPRA_ITENS"), S("ID"), i.Id, l);
                if (MoveEstoque(c, Txt(a, "GERA_ES"))) {
                    if (Int(a, "FK_PRODUTO") != i.Produto || Int(a, "FK_GRADE_PRODUTO") != i.Grade) {
                        Movimentar(d, Int(a, "FK_PRODUTO"), Int(a, "FK_GRADE_PRODUTO"), -Dec(a, "QTD"), QString::number(i.Compra),
                                   S("Item retirado da nota ") + nota);
                        Movimentar(d, i.Produto, i.Grade, i.Qtd, QString::number(i.Compra), S("Entrada da nota ") + nota);
                    } else {
                        Movimentar(d, i.Produto, i.Grade, i.Qtd - Dec(a, "QTD"), QString::number(i.Compra),
                                   S("Ajuste de quantidade na nota ") + nota);
                    }
                }
            }
            RecalcularTotais(d, i.Compra);
        });
    } catch (const ERecusa& e) {
        desfazer();
        recusa = e.Recusa();
    } catch (...) {
        desfazer();
        throw;
    }
    if (compraNova && recusa.Vazia())
        LogPasso(kArea, S("compra digitada gravada com o primeiro item"), QStringLiteral("compra=%1 nota=%2").arg(i.Compra).arg(cabecalho.NrNota));
    return recusa;
}

TRecusa ExcluirItem(TDados& d, int item) {
    TRecusa recusa;
    try {
        GravarComTrava(d, S("excluir item da compra"), [&] {
            const QList<TLinha> r = Ler(d, S("SELECT * FROM COMPRA_ITENS WHERE ID = :I WITH LOCK"), {{S("I"), item}});
            if (r.isEmpty()) return;
            const int compra = Int(r[0], "FK_COMPRA");
            Travar(d, compra);
            const TLinha c = Compra(d, compra);
            if (Txt(c, "STATUS") == QLatin1String("C") || Txt(c, "STATUS") == QLatin1String("F") || Txt(c, "LEUXML") == QLatin1String("S"))
                throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("Este item não pode ser excluído.")));
            if (MoveEstoque(c, Txt(r[0], "GERA_ES")))
                Movimentar(d, Int(r[0], "FK_PRODUTO"), Int(r[0], "FK_GRADE_PRODUTO"), -Dec(r[0], "QTD"), QString::number(compra),
                           S("Item retirado da nota ") + Txt(c, "NR_NOTA"));
            TConsulta q(d.Conexao, S("DELETE FROM COMPRA_ITENS WHERE ID = :I"));
            q.Param(S("I")).ComoInteiro(item);
            q.Executar();
            RecalcularTotais(d, compra);
        });
    } catch (const ERecusa& e) {
        recusa = e.Recusa();
    }
    return recusa;
}

int ItensSemPrecoVenda(TDados& d, int compra) {
    int n = 0;
    for (const TLinha& i : Itens(d, compra)) {
        if (Int(i, "FK_PRODUTO") <= 0 || Dec(i, "PR_VENDA") > Decimal()) continue;
        if (CfopNaoOneroso(&d.Conexao, Txt(i, "CFOP"))) {
            const QList<TLinha> p = Ler(d, S("SELECT COALESCE(PR_VENDA, 0) AS PR_VENDA FROM PRODUTO WHERE CODIGO = :P"), {{S("P"), Int(i, "FK_PRODUTO")}});
            if (!p.isEmpty() && Dec(p[0], "PR_VENDA") > Decimal()) continue;
        }
        ++n;
    }
    return n;
}

TRecusa PodeFinalizar(TDados& d, int compra) {
    // A new purchase is stored with its first line: without one there is nothing to finalise.
    if (compra <= 0) return TRecusa::Aviso(kAtencao, S("Informe os itens da compra."));
    const TLinha c = Compra(d, compra);
    if (c.isEmpty()) return TRecusa::Aviso(kAtencao, QString::fromUtf8("A compra %1 não existe mais.").arg(compra));
    if (Txt(c, "STATUS") == QLatin1String("C")) return TRecusa::Aviso(kAtencao, QString::fromUtf8("Compra cancelada não se finaliza."));
    if (Itens(d, compra).isEmpty()) return TRecusa::Aviso(kAtencao, S("Informe os itens da compra."));
    if (Int(c, "FORNECEDOR") <= 0) return TRecusa::Aviso(kAtencao, S("Informe o fornecedor da compra."));
    return {};
}

TRecusa Finalizar(TDados& d, int compra, const TOpcoesFinalizacao& o, TResultadoFinalizacao* saida) {
    TResultadoFinalizacao r;
    if (const TRecusa p = PodeFinalizar(d, compra); !p.Vazia()) return p;
    const TLinha c0 = Compra(d, compra);
    const Decimal total = Dec(c0, "TOTAL");
    const bool parcelar = o.GerarFinanceiro && total > Decimal();
    if (parcelar)
        if (const TRecusa p = ConferirPlano(d, compra, total, o.Plano); !p.Vazia()) return p;
    LogPasso(kArea, S("Finalizar: intencao"),
             QStringLiteral("compra=%1 nota=%2 itens=%3 total=%4 | financeiro=%5 custo=%6 preco=%7")
                 .arg(compra)
                 .arg(Txt(c0, "NR_NOTA"))
                 .arg(Itens(d, compra).size())
                 .arg(total.Arredondado(2).ParaTexto(), o.GerarFinanceiro ? S("True") : S("False"), Txt(c0, "AJUSTA_PC"),
                      o.AtualizaPreco ? S("True") : S("False")));
    TRecusa recusa;
    try {
        GravarComTrava(d, S("finalizar compra"), [&] {
            r = TResultadoFinalizacao();
            Travar(d, compra);
            const TLinha c = Compra(d, compra);
            if (Txt(c, "STATUS") == QLatin1String("F") || Txt(c, "STATUS") == QLatin1String("C"))
                throw ERecusa(TRecusa::Aviso(kAtencao, QString::fromUtf8("Esta compra já foi finalizada ou cancelada em outro computador.")));
            if (parcelar) r.Parcelas = GravarPlanoNaTransacao(d, compra, o.Plano);
            AjustaCustoEPreco(d, c, Itens(d, compra), o.AtualizaPreco, r);
            TConsulta h(d.Conexao, S("UPDATE COMPRA SET STATUS = 'F', EHFISCAL = :F, GERA_CP = :CP, AJUSTA_PV = :PV, "
                                     "DATA_FINALIZACAO = :D, HORA_FINALIZACAO = :H, FK_USUARIO_FINALIZACAO = :U WHERE ID = :C"));
            h.Param(S("F")).ComoTexto(Txt(c, "CHAVE").isEmpty() ? S("N") : S("S"));
            h.Param(S("CP")).ComoTexto(o.GerarFinanceiro ? S("S") : S("N"));
            h.Param(S("PV")).ComoTexto(o.AtualizaPreco ? S("S") : S("N"));
            h.Param(S("D")).ComoData(Relogio::Agora().date());
            h.Param(S("H")) = Relogio::Agora().time();
            h.Param(S("U")).ComoInteiro(d.idUsuario);
            h.Param(S("C")).ComoInteiro(compra);
            h.Executar();
            TConsulta i(d.Conexao, S("UPDATE COMPRA_ITENS SET SITUACAO = 'F' WHERE FK_COMPRA = :C"));
            i.Param(S("C")).ComoInteiro(compra);
            i.Executar();
        });
    } catch (const ERecusa& e) {
        recusa = e.Recusa();
    }
    if (!recusa.Vazia()) return recusa;
    if (r.FalhasDeCusto > 0) {
        LogErro(kArea, S("Finalizar: custo NAO gravado"), QStringLiteral("%1 item(ns) falharam ao gravar o custo do produto").arg(r.FalhasDeCusto));
        Avisar(kAtencao, TextosCompras::TextoCustoNaoAtualizado(r.FalhasDeCusto));
    }
    if (r.FalhasDePreco > 0) {
        LogErro(kArea, S("Finalizar: preco de venda NAO gravado"), QStringLiteral("%1 item(ns) falharam ao gravar o preco de venda").arg(r.FalhasDePreco));
        Avisar(kAtencao, TextosCompras::TextoPrecoNaoAtualizado(r.FalhasDePreco));
    }
    for (const TLinha& s : Ler(d, S("SELECT I.FK_PRODUTO, SUM(I.QTD) AS QTD FROM COMPRA_ITENS I JOIN PRODUTO P ON P.CODIGO = I.FK_PRODUTO "
                                    "WHERE I.FK_COMPRA = :C AND P.SERIAL = 'S' GROUP BY I.FK_PRODUTO"),
                               {{S("C"), compra}}))
        r.Series.append({Int(s, "FK_PRODUTO"), int(std::nearbyint(Dec(s, "QTD").ParaDouble()))});
    LogInfo(kArea, S("Finalizar compra"), QStringLiteral("compra=%1 FECHADA").arg(compra));
    if (saida) *saida = r;
    return {};
}
}  // namespace LancamentoCompra
