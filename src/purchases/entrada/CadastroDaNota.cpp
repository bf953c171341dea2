#include "purchases/entrada/CadastroDaNota.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/entrada/FatorEmbalagem.h"

#include <QSet>
#include <optional>

using namespace LinhaDoBanco;

namespace CadastroDaNota {
namespace {
const QString kArea = QStringLiteral("Compras");
QString S(const char* s) { return QString::fromLatin1(s); }

bool SemVinculo(const TLinha& l) { return Int(l, "ID_PRODUTO_LOC") <= 0; }
bool SemGrupo(const TLinha& l) { return Int(l, "FK_GRUPO") <= 0; }

int Executar(TDados& d, const QString& sql, const QVariantMap& p) {
    TConsulta q(d.Conexao, sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it) q.Param(it.key()) = it.value();
    q.Executar();
    return q.RegistrosAfetados();
}

// The group a line's history gives: the supplier's link for its code, else the newest product of the same NCM.
int GrupoDaHistoria(TDados& d, int fornecedor, const TLinha& l) {
    const QString codigo = Txt(l, "ID_PRODUTO_FOR");
    if (!codigo.isEmpty()) {
        const QList<TLinha> r = Ler(d, S("SELECT FIRST 1 FK_GRUPO FROM XMLPRODUTO WHERE ID_FORNECEDOR = :F AND FKEMPRESA = :E AND "
                                         "TRIM(ID_PRODUTO_FORN) = :C AND FK_GRUPO > 0"),
                                    {{S("F"), fornecedor}, {S("E"), d.idEmpresa}, {S("C"), codigo}});
        if (!r.isEmpty()) return Int(r[0], "FK_GRUPO");
    }
    const QString ncm = Txt(l, "NCM").left(10);
    if (ncm.isEmpty()) return 0;
    const QList<TLinha> r = Ler(d, S("SELECT FIRST 1 GRUPO FROM PRODUTO WHERE EMPRESA = :E AND TRIM(NCM) = :N AND GRUPO > 0 "
                                     "ORDER BY CODIGO DESC"),
                                {{S("E"), d.idEmpresa}, {S("N"), ncm}});
    return r.isEmpty() ? 0 : Int(r[0], "GRUPO");
}
// The line's product saved by the register's rules, completed in the register
// window when they refuse it; linked to the line. 0 when none was saved.
int Registrar(TDados& d, int linha, const TPerguntasDoCadastro& perguntas) {
    if (!ConferenciaXml::PodeCadastrar(d, linha).Vazia()) return 0;
    TProdutoEmEdicao p = ConferenciaXml::ProdutoDaLinha(d, linha);
    int produto = GravarProduto(d, p) ? p.Codigo() : 0;
    if (produto <= 0 && perguntas.CompletarNoCadastro) produto = perguntas.CompletarNoCadastro(p);
    if (produto <= 0 || !ConferenciaXml::VincularLinhaAoProduto(d, linha, produto).Vazia()) return 0;
    return produto;
}
}  // namespace

void CarregarVocabularioEmbalagem(TDados& d) {
    QStringList transporte, produto;
    try {
        for (const TLinha& t : Ler(d, S("SELECT TERMO, TIPO FROM EMBALAGEM_TERMO WHERE ATIVO = 'S' ORDER BY TERMO")))
            (Txt(t, "TIPO").toUpper() == QLatin1String("P") ? produto : transporte) << Txt(t, "TERMO").toUpper();
    } catch (const std::exception& e) {
        LogAviso(kArea, S("Vocabulario de embalagem: usando a lista interna"), QString::fromUtf8(e.what()));
        DefinirVocabularioEmbalagem({}, {});
        return;
    }
    // Without an active transport word the cleaner keeps its own lists whole.
    if (transporte.isEmpty()) produto.clear();
    DefinirVocabularioEmbalagem(transporte, produto);
}

int ResolverGruposFaltantes(TDados& d, int* restantes) {
    int preenchidos = 0, faltam = 0;
    ConferenciaXml::GravarNaConferencia(d, S("grupos dos itens sem grupo"), [&] {
        preenchidos = faltam = 0;
        const int fornecedor = Int(ConferenciaXml::Master(d), "ID_FORNECEDOR");
        for (const TLinha& l : ConferenciaXml::Linhas(d)) {
            if (!SemVinculo(l) || !SemGrupo(l)) continue;
            const int grupo = GrupoDaHistoria(d, fornecedor, l);
            if (grupo <= 0) {
                ++faltam;
                continue;
            }
            Atualizar(d, S("XML_DETAIL"), S("CODIGO"), Int(l, "CODIGO"), {{S("FK_GRUPO"), grupo}});
            ++preenchidos;
        }
    });
    if (restantes) *restantes = faltam;
    return preenchidos;
}

int AplicarGrupoEmTodosSemGrupo(TDados& d, int grupo) {
    if (DescricaoDoGrupo(d, grupo).isEmpty()) return 0;
    int n = 0;
    ConferenciaXml::GravarNaConferencia(d, S("grupo em todos os itens sem grupo"), [&] {
        n = Executar(d,
                     S("UPDATE XML_DETAIL SET FK_GRUPO = :G WHERE FK_XML_MASTER = :U AND FKEMPRESA = :E AND "
                       "COALESCE(ID_PRODUTO_LOC, 0) <= 0 AND COALESCE(FK_GRUPO, 0) <= 0"),
                     {{S("G"), grupo}, {S("U"), d.idUsuario}, {S("E"), d.idEmpresa}});
    });
    return n;
}

QString DescricaoDoGrupo(TDados& d, int grupo) {
    if (grupo <= 0) return {};
    const QList<TLinha> r =
        Ler(d, S("SELECT DESCRICAO FROM GRUPO WHERE CODIGO = :G AND EMPRESA = :E"), {{S("G"), grupo}, {S("E"), d.idEmpresa}});
    return r.isEmpty() ? QString() : Txt(r[0], "DESCRICAO");
}

bool EmpresaTemLucroPadrao(TDados& d) {
    const QList<TLinha> r = Ler(d, S("SELECT COALESCE(LUCRO_PADRAO, 0) AS LUCRO FROM EMPRESA WHERE CODIGO = :E"), {{S("E"), d.idEmpresa}});
    return !r.isEmpty() && Dec(r[0], "LUCRO") > Decimal();
}

TResumoCadastro CadastrarTodos(TDados& d, const TPerguntasDoCadastro& perguntas) {
    TResumoCadastro r;
    std::optional<TEscolhaExistente> escolha;
    for (const TLinha& inicial : ConferenciaXml::Linhas(d)) {
        const int linha = Int(inicial, "CODIGO");
        // An earlier line may have changed this one's row: read it again.
        const QList<TLinha> agora = Ler(d, S("SELECT * FROM XML_DETAIL WHERE CODIGO = :C"), {{S("C"), linha}});
        if (agora.isEmpty() || !SemVinculo(agora[0])) continue;
        const TLinha& l = agora[0];
        if (const int existente = ConferenciaXml::ProdutoJaCadastrado(d, linha); existente > 0) {
            if (!escolha || *escolha == TEscolhaExistente::DecidirItemAItem)
                escolha = perguntas.QuandoJaExiste ? perguntas.QuandoJaExiste() : TEscolhaExistente::VincularTodos;
            const bool vincular = *escolha == TEscolhaExistente::VincularTodos ||
                                  (*escolha == TEscolhaExistente::DecidirItemAItem && perguntas.VincularEste &&
                                   perguntas.VincularEste(Txt(l, "DESCRICAO_LOCAL")));
            if (vincular && ConferenciaXml::VincularLinhaAoProduto(d, linha, existente).Vazia()) {
                ++r.Vinculados;
                continue;
            }
        }
        if (SemGrupo(l)) {
            r.Lista << S("sem grupo: ") + Txt(l, "DESCRICAO_LOCAL");
            ++r.SemGrupo;
            continue;
        }
        const int produto = Registrar(d, linha, perguntas);
        if (produto <= 0) {
            LogAviso(kArea, S("cadastro de todos parou"), Txt(l, "DESCRICAO_LOCAL"));
            r.Parou = true;
            break;
        }
        ++r.Cadastrados;
        r.Criados << produto;
        const QList<TLinha> p = Ler(d, S("SELECT COALESCE(PR_VENDA, 0) AS PR_VENDA FROM PRODUTO WHERE CODIGO = :P"), {{S("P"), produto}});
        if (p.isEmpty() || !(Dec(p[0], "PR_VENDA") > Decimal())) {
            r.Lista << S("cadastrado SEM preco de venda: ") + Txt(l, "DESCRICAO_LOCAL");
            ++r.SemPreco;
        }
    }
    LogInfo(kArea, S("cadastro de todos os itens da nota"),
            QStringLiteral("cadastrados=%1 vinculados=%2 sem preco=%3 sem grupo=%4")
                .arg(r.Cadastrados)
                .arg(r.Vinculados)
                .arg(r.SemPreco)
                .arg(r.SemGrupo));
    return r;
}

QList<TSugestaoDescricao> SugestoesDeDescricao(TDados& d, const QList<int>& criados) {
    QList<TSugestaoDescricao> r;
    const QSet<int> novos(criados.cbegin(), criados.cend());
    for (const TLinha& l : ConferenciaXml::Linhas(d)) {
        TLinhaEntrada e;
        e.UnidadeEntrada = Txt(l, "UND_E");
        e.UnidadeVenda = Txt(l, "UND_S");
        e.DescricaoLocal = Txt(l, "DESCRICAO_LOCAL");
        e.DescricaoFornecedor = Txt(l, "DESCRICAO_FORNECEDOR");
        const int produto = qMax(Int(l, "ID_PRODUTO_LOC"), 0);
        const bool nova = produto == 0 || novos.contains(produto);
        if (!e.VendeSoltoNaoAEmbalagem() || !(nova || e.TemNomeCruDoFornecedor())) continue;
        const QString depois = LimparDescricaoEmbalagem(e.DescricaoLocal, e.UnidadeVenda).trimmed();
        if (depois.isEmpty() || depois == e.DescricaoLocal) continue;
        r.append({Int(l, "CODIGO"), produto, e.DescricaoLocal, depois, !nova});
    }
    return r;
}

QStringList ListaDasSugestoes(const QList<TSugestaoDescricao>& sugestoes) {
    QStringList r;
    for (const TSugestaoDescricao& s : sugestoes)
        r << (s.JaCadastrado ? QString::fromUtf8("★ %1  ->  %2") : QStringLiteral("  %1  ->  %2")).arg(s.Antes.left(40), -40).arg(s.Depois);
    return r;
}

void AjustarDescricoes(TDados& d, const QList<TSugestaoDescricao>& sugestoes, bool segundaRodada) {
    if (sugestoes.isEmpty()) return;
    int jaCadastrados = 0;
    ConferenciaXml::GravarNaConferencia(d, S("descricoes sem marcador de embalagem"), [&] {
        jaCadastrados = 0;
        for (const TSugestaoDescricao& s : sugestoes) {
            const QString nova = s.Depois.left(100);
            Executar(d, S("UPDATE XML_DETAIL SET DESCRICAO_LOCAL = :D WHERE CODIGO = :C AND FK_XML_MASTER = :U"),
                     {{S("D"), nova}, {S("C"), s.Linha}, {S("U"), d.idUsuario}});
            if (s.Produto > 0)
                Executar(d, S("UPDATE PRODUTO SET DESCRICAO = :D WHERE CODIGO = :P AND COALESCE(DESCRICAO, '') <> :D2"),
                         {{S("D"), nova}, {S("P"), s.Produto}, {S("D2"), nova}});
            if (s.JaCadastrado) ++jaCadastrados;
        }
    });
    LogInfo(kArea, S("Descricao: marcador de embalagem removido"),
            QStringLiteral("%1 item(ns), %2 ja cadastrado(s)%3")
                .arg(sugestoes.size())
                .arg(jaCadastrados)
                .arg(segundaRodada ? S(" - 2a rodada, apos o fator") : QString()));
}

int AlinharUnidadeDosProdutosCriados(TDados& d, const QList<int>& criados) {
    if (criados.isEmpty()) return 0;
    const QSet<int> novos(criados.cbegin(), criados.cend());
    int n = 0;
    for (const TLinha& l : ConferenciaXml::Linhas(d)) {
        const int produto = Int(l, "ID_PRODUTO_LOC");
        const QString unidade = Txt(l, "UND_S");
        if (!novos.contains(produto) || unidade.isEmpty()) continue;
        try {
            d.GravarAtomico(S("unidade do produto criado na nota"), [&] {
                if (Executar(d, S("UPDATE PRODUTO SET UNIDADE = :U WHERE CODIGO = :P AND COALESCE(TRIM(UNIDADE), '') <> :U2"),
                             {{S("U"), unidade}, {S("P"), produto}, {S("U2"), unidade}}) > 0)
                    ++n;
            });
        } catch (const std::exception& e) {
            LogErro(kArea, S("Nao foi possivel alinhar a unidade do produto"),
                    QStringLiteral("produto=%1 %2").arg(produto).arg(QString::fromUtf8(e.what())));
        }
    }
    return n;
}

QList<TGradeDoProduto> GradesParaEscolher(TDados& d, int produto) {
    QList<TGradeDoProduto> r;
    const QList<TLinha> e =
        Ler(d, S("SELECT COALESCE(NAO_ATUALIZA_GRADE, 'N') AS NAO FROM EMPRESA WHERE CODIGO = :E"), {{S("E"), d.idEmpresa}});
    if (!e.isEmpty() && Txt(e[0], "NAO").toUpper() == QLatin1String("S")) return r;
    const QList<TLinha> p = Ler(d, S("SELECT COALESCE(GRADE, 'N') AS GRADE FROM PRODUTO WHERE CODIGO = :P"), {{S("P"), produto}});
    if (p.isEmpty() || Txt(p[0], "GRADE").toUpper() != QLatin1String("S")) return r;
    for (const TLinha& g : Ler(d, S("SELECT CODIGO, DESCRICAO, COALESCE(PRECO, 0) AS PRECO FROM PRODUTO_GRADE WHERE FK_PRODUTO = :P "
                                    "ORDER BY DESCRICAO"),
                               {{S("P"), produto}}))
        r.append({Int(g, "CODIGO"), Txt(g, "DESCRICAO"), Dec(g, "PRECO")});
    return r;
}

void DefinirGradeDaLinha(TDados& d, int linha, int grade) {
    if (grade <= 0) return;
    ConferenciaXml::GravarNaConferencia(d, S("grade do item do XML"), [&] {
        // Only a grade row of the line's own product is taken.
        Executar(d,
                 S("UPDATE XML_DETAIL X SET X.FK_GRADE_PRODUTO = :G WHERE X.CODIGO = :C AND X.FK_XML_MASTER = :U AND "
                   "EXISTS (SELECT 1 FROM PRODUTO_GRADE G WHERE G.CODIGO = :G2 AND G.FK_PRODUTO = X.ID_PRODUTO_LOC)"),
                 {{S("G"), grade}, {S("C"), linha}, {S("U"), d.idUsuario}, {S("G2"), grade}});
    });
}
}  // namespace CadastroDaNota
