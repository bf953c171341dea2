/*
 * Attaches business rules to the shared queries and holds the functions those rules call.
 * InstalarRegrasDasConsultas sets the handlers; afterwards the queries run them when a record is
 * created, changed, posted or opened, so defaults and derived fields appear without the screens
 * asking. The handlers keep a pointer to the TConsultasDados they were installed on, which must
 * therefore live as long as they can run. AjustaCamposNovos stands apart: it fills null names in
 * stored documents for one screen, committing row by row.
 */
#include "core/data/RegrasRegistros.h"
#include "core/data/ServicosFinanceiros.h"

#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/data/TerminalDados.h"
#include "core/log/Log.h"
#include "platform/base/Decimal.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

namespace {
using Q = TConsultaCompartilhada;
using Valores = QList<QPair<const char*, QVariant>>;

// Decodes as UTF-8 because some literals, such as DESCRIÇÃO, carry accents.
QString S(const char* t) { return QString::fromUtf8(t); }

// Assigns in list order, which matters where a field's change handler reads other fields.
void DefinirTodos(Q& q, const Valores& valores) {
    for (const auto& [c, v] : valores) q.Definir(QLatin1String(c), v);
}

void DefinirFlags(Q& q, const QStringList& colunas, const QString& flag) {
    for (const QString& c : colunas) q.Definir(c, flag);
}

// A record being edited counts even at the end of the data, as with a new row in an empty query.
bool TemLinha(const Q& q) { return q.Ativa() && (q.EmEdicao() || !q.Eof()); }

QDate Hoje() { return Relogio::Agora().date(); }

// ---------------------------------------------------------------- company

void NovaEmpresa(Q& q) {
    // ID_UF is only a starting value: when the record is posted, the state found for the city
    // replaces it. Codes such as 041 and 07 are given as text to keep their leading zeros.
    DefinirTodos(q, {
        {"ID_UF", 15},
        {"FUNDACAO", Hoje()},
        {"USU_CAD", 0},
        {"USU_ATU", 0},
        {"CRT", 1},
        {"ID_PLANO_TRANSFERENCIA_C", 3},
        {"ID_PLANO_TRANSFERENCIA_D", 4},
        {"ID_CAIXA_GERAL", 1},
        {"ID_PLANO_VENDA", 2},
        {"ID_PLANO_TAXA_CARTAO", 8},
        {"ID_PLANO_CONTA_DEVOLUCAO", 9},
        {"ID_PLA_CONTA_FICHA_CLI", 10},
        {"ID_PLANO_CONTA_RETIRADA", 11},
        {"CFOP", S("5102")},
        {"CSOSN", S("102")},
        {"CST_ICMS", S("041")},
        {"CST_ENTRADA", S("07")},
        {"CST_SAIDA", S("07")},
        {"CST_IPI", S("53")},
        {"ALIQ_ICMS", QVariant::fromValue(Decimal::DeInteiro(0))},
        {"ALIQ_PIS", QVariant::fromValue(Decimal::DeInteiro(0))},
        {"ALIQ_COF", QVariant::fromValue(Decimal::DeInteiro(0))},
        {"ALIQ_IPI", QVariant::fromValue(Decimal::DeInteiro(0))},
        {"OBSFISCO", S("I - \"DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL\"; e II - \"NÃO GERA "
                       "DIREITO A CRÉDITO FISCAL DE ISS E DE IPI\".")},
        {"OBS_CARNE", S("OBRIGADO PELA PREFERÊNCIA!")},
        {"LIMITE_DIARIO", QVariant::fromValue(Decimal::DeInteiro(1))},
        {"PRAZO_MAXIMO", 1},
        {"N_INICIAL_NFCE", 1},
        {"N_INICIAL_NFE", 1},
        {"EMPRESA_PADRAO", 1},
        // Values the company record gives every new company besides the shared query's.
        {"CODIGO_PAIS", 1058},
        {"DIFAL_DESTINO", QVariant::fromValue(Decimal::DeInteiro(100))},
        {"DIFAL_ORIGEM", QVariant::fromValue(Decimal::DeInteiro(0))},
    });
    // A flag gets its starting value from this list or the next one; a column in neither is left
    // untouched here.
    DefinirFlags(q,
                 {S("BLOQUEAR_ESTOQUE_NEGATIVO"), S("IMP_F5"), S("IMP_F6"), S("MOSTRA_RESUMO_CAIXA"),
                  S("EXIBE_RESUMO_CAIXA"), S("USA_PDV"), S("CHECA_ESTOQUE_FISCAL"), S("CAIXA_RAPIDO")},
                 S("S"));
    DefinirFlags(q,
                 {S("RECOLHE_FCP"), S("CAIXA_UNICO"), S("BLOQUEAR_PRECO"), S("ENVIAR_EMAIL_NFE"),
                  S("LANCAR_CARTAO_CREDITO"), S("TABELA_PRECO"), S("EXCLUI_PDV"), S("DESCONTO_PROD_PROMO"),
                  S("RECIBO_VIAS"), S("TRANSPORTADORA"), S("VENDA_SEMENTE"), S("INFORMAR_GTIN"), S("EXIBE_F3"),
                  S("EXIBE_F4"), S("FARMACIA"), S("LER_PESO"), S("MULTI_IDIOMA"), S("PESQUISA_REFERENCIA"),
                  S("REPLICAR_DADOS"), S("RESTAURANTE")},
                 S("N"));
    // Last: choosing the city brings its state along.
    q.Definir(S("ID_CIDADE"), 1505502);
}

// The state of a city as the company query reads it (VIRTUAL_ID_UF, VIRTUAL_UF).
void LerEstadoDaCidade(TDados& dados, Q& q) {
    TConsulta c(dados.Conexao, S("select CODUF, UF from CIDADE where CODIGO = :C"));
    c.Param(S("C")) = q.Valor(S("ID_CIDADE"));
    c.Abrir();
    // An unknown city clears both fields, so no state of a previously chosen city remains; the
    // posting rule relies on that null.
    q.Definir(S("VIRTUAL_ID_UF"), c.Vazia() ? QVariant() : c.Campo(0).Valor());
    q.Definir(S("VIRTUAL_UF"), c.Vazia() ? QVariant() : c.Campo(1).Valor());
}

void InstalarEmpresa(TConsultasDados& c) {
    TDados* d = &c.Dados();
    c.qryEmpresa.AoNovo = NovaEmpresa;
    c.qryEmpresa.AoMudarCampo = [d](Q& q, const QString& campo) {
        // The handler itself sets other fields, and this test keeps those changes from starting
        // another lookup.
        if (campo != QLatin1String("ID_CIDADE")) return;
        LerEstadoDaCidade(*d, q);
        q.Definir(S("UF"), q.Valor(S("VIRTUAL_UF")));
    };
    // UF follows the city at once, but the numeric state code is copied only here, just before the
    // row is written.
    c.qryEmpresa.AntesDePostar = [](Q& q) {
        // A city the table does not know leaves the state code as it was.
        if (!q.Campo(S("VIRTUAL_ID_UF")).EhNulo()) q.Definir(S("ID_UF"), q.Valor(S("VIRTUAL_ID_UF")));
    };
}

// ---------------------------------------------------------------- sales parameters

QString Pasta(const char* relativo) { return PastaDoPrograma::Caminho() + QLatin1String(relativo); }

// The company comes from the open company row if there is one; otherwise the EMPRESA column gets
// the session's idEmpresa and UF stays null.
void NovosParametros(TConsultasDados& c, Q& q) {
    const Q& emp = c.qryEmpresa;
    const bool temEmpresa = TemLinha(emp);
    // The folders are fixed when the record is created, from the program folder at that moment.
    // Pasta adds no separator between that folder and the relative part. PATHSCHEMAS and
    // PATHSCHEMAS_NFE start out the same.
    DefinirTodos(q, {
        {"EMPRESA", temEmpresa ? emp.Valor(S("CODIGO")) : QVariant(c.Dados().idEmpresa)},
        {"AMBIENTE", 1},
        {"TIPO_EMISSAO", 4},
        {"FORMAEMISSAO", 0},
        {"MODELODF", 1},
        {"VERSAODF", 3},
        {"VERSAOQRCODE", 2},
        {"VERSAONFE", 3},
        {"MDFE_VERSAO", 1},
        {"SSL_TIPO", 5},
        {"CRYPTLIB", S("3")},
        {"HTTPLIB", S("2")},
        {"XMLSIGN", S("4")},
        {"FORMATOALERTA", S("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.")},
        {"UF", temEmpresa ? emp.Valor(S("UF")) : QVariant()},
        {"AGUARDAR", 5},
        {"TENTATIVAS", 5},
        {"INTERVALO", 10},
        {"SERIE", S("1")},
        {"SERIE_NFE", 1},
        {"PESQUISA", S("DESCRIÇÃO")},
        {"CLIENTE_PADRAO", 1},
        {"VENDEDOR_PADRAO", 1},
        {"PATHSALVAR", Pasta("NFCe/xml")},
        {"PATHSCHEMAS", Pasta("Schemas/NFe")},
        {"PATHSCHEMAS_NFE", Pasta("Schemas/NFe")},
        {"PATHNFE", Pasta("NFCe/enviadas")},
        {"PATHCAN", Pasta("NFCe/Cancelamento")},
        {"PATHINUTI", Pasta("NFCe/Inutilizacao")},
        {"PATHEVENTO", Pasta("NFCe/Evento")},
        {"PATHPDF", Pasta("NFCe/PDF")},
        {"PATHCCE_NFE", Pasta("NFE/CCe")},
        {"PATHCAN_NFE", Pasta("NFE/Cancelamento")},
        {"PATHINUTI_NFE", Pasta("NFE/Inutilizacao")},
        {"PATHEVENTO_NFE", Pasta("NFE/Evento")},
        {"PATHPDF_NFE", Pasta("NFE/PDF")},
        {"PATHSALVARNFE", Pasta("NFE/Xml")},
        {"PATHENVIADA_NFE", Pasta("NFE/enviadas")},
    });
    DefinirFlags(q, {S("ATUALIZARXML"), S("AJUSTARAUTO"), S("PASTAMENSAL"), S("SEPARARPORCNPJ"), S("RETIRARACENTOS")},
                 S("S"));
    DefinirFlags(q,
                 {S("VISUALIZAERROSCHEMA"), S("TIPO_APLICATIVO"), S("SALVARGERAL"), S("VISUALIZAR"), S("SALVARSOAP"),
                  S("SALVARARQUIVO"), S("LITERAL"), S("EMISSAOPATHNFE"), S("SALVARPATHEVENTO"), S("SEPARARPORMODELO"),
                  S("EMAILSSL"), S("FAZENTREGA")},
                 S("N"));
}

void InstalarParametros(TConsultasDados& c) {
    TConsultasDados* pc = &c;
    // The company row is read when a record is created, not at installation, so the defaults
    // follow the company open at that time.
    c.qryConfig.AoNovo = [pc](Q& q) { NovosParametros(*pc, q); };
    // A typed SMTP password is stored in the protected form; an untouched one is left as it is.
    c.qryConfig.AntesDePostar = [pc](Q& q) {
        const QString senha = q.Campo(S("EMAILSENHA")).ComoTexto();
        // Without the Alterado test, saving any other setting would pass the already protected
        // text through Proteger again. An emptied password is stored empty.
        if (q.Alterado(S("EMAILSENHA")) && !senha.isEmpty())
            q.Definir(S("EMAILSENHA"), pc->Segredos.Proteger(senha));
    };
}

// ---------------------------------------------------------------- installation settings

// Any unreadable credential empties the five, with an ERRO line naming its column.
void CarregarDadosDoApp(TConsultasDados& c, Q& q) {
    // Shared with the lambda below, so the handler knows which column was being read when the
    // error came.
    QString campo;
    const auto ler = [&](const char* coluna) {
        campo = QLatin1String(coluna);
        // A column the query does not have reads as empty text and is not an error.
        return q.TemCampo(campo) ? c.Segredos.Ler(q.Campo(campo).ComoTexto(), campo) : QString();
    };
    // Read as plain text and outside the try, so the server name survives when a credential cannot
    // be read.
    c.ServidorAPP = q.TemCampo(S("SERVIDOR_APP")) ? q.Campo(S("SERVIDOR_APP")).ComoTexto() : QString();
    try {
        c.SenhaAPP = ler("SENHA_APP");
        c.SenhaLI = ler("SENHA_LI");
        c.DatabaseAPP = ler("DATABASE_APP");
        c.DatabasLI = ler("DATABASE_LI");
        c.UsuarioAPP = ler("USUARIO_APP");
    } catch (const std::exception& e) {
        LogErro(S("Configuracao"), S("credencial do app ilegivel"),
                S("CONFIG.") + campo + S(": dados de conexao do app lidos como vazios | ") + MensagemDaExcecao(e));
        // Clears values already read too: if SENHA_LI fails, SENHA_APP was loaded one line earlier
        // and must not remain beside empty ones.
        c.SenhaAPP.clear();
        c.SenhaLI.clear();
        c.DatabaseAPP.clear();
        c.DatabasLI.clear();
        c.UsuarioAPP.clear();
    }
}

// ---------------------------------------------------------------- people and registers

void NovaPessoa(TConsultasDados& c, Q& q) {
    const Q& emp = c.qryEmpresa;
    const bool temEmpresa = TemLinha(emp);
    // The code is taken as the record begins, not when it is posted, so it is already there when
    // the posting rule copies it to REFERENCIA.
    q.Definir(S("CODIGO"), c.Numerador(S("PESSOA"), S("CODIGO")));
    // A new person starts active and as a customer, placed in the company's city and state;
    // without a company row those fields stay null. The other roles are switched off by the list
    // below.
    DefinirTodos(q, {
        {"ATIVO", S("S")},
        {"CLI", S("S")},
        {"EMPRESA", c.Dados().idEmpresa},
        {"IE", S("")},
        {"LIMITE", QVariant::fromValue(Decimal::DeInteiro(0))},
        {"SALARIO", QVariant::fromValue(Decimal::DeInteiro(0))},
        {"ISENTO", S("2")},
        {"UF", temEmpresa ? emp.Valor(S("UF")) : QVariant()},
        {"DT_CADASTRO", Hoje()},
        {"CODMUN", temEmpresa ? emp.Valor(S("ID_CIDADE")) : QVariant()},
        {"MUNICIPIO", temEmpresa ? emp.Valor(S("CIDADE")) : QVariant()},
    });
    DefinirFlags(q,
                 {S("FORN"), S("FAB"), S("FUN"), S("ADM"), S("CCF"), S("SPC"), S("TRAN"), S("FATURA"), S("CHEQUE")},
                 S("N"));
}

void InstalarPessoas(TConsultasDados& c) {
    TConsultasDados* pc = &c;
    Q& q = c.Q(S("qryPessoas"));
    q.AoNovo = [pc](Q& p) { NovaPessoa(*pc, p); };
    q.AntesDePostar = [pc](Q& p) {
        // The callback is optional, hence the test. It runs before the write, so what it changes
        // in the row is saved with it.
        if (pc->NormalizarFotoDaPessoa) pc->NormalizarFotoDaPessoa(p);
        // Only a null reference is filled; one the user typed is kept.
        if (p.Campo(S("REFERENCIA")).EhNulo()) p.Definir(S("REFERENCIA"), p.Valor(S("CODIGO")));
    };
    // Only nulls are replaced, so a typed zero in PARCELAS stays zero and does not become 1.
    c.Q(S("qryFPG")).AntesDePostar = [](Q& p) {
        if (p.Campo(S("INTERVALO")).EhNulo()) p.Definir(S("INTERVALO"), 0);
        if (p.Campo(S("PARCELAS")).EhNulo()) p.Definir(S("PARCELAS"), 1);
        if (p.Campo(S("DIAS")).EhNulo()) p.Definir(S("DIAS"), 0);
    };
    // Company and user are read through pc for each new record, so a later login is taken into
    // account.
    c.qrySped_Config.AoNovo = [pc](Q& p) {
        p.Definir(S("FK_EMPRESA"), pc->Dados().idEmpresa);
        p.Definir(S("FK_USUARIO"), pc->Dados().idUsuario);
    };
    c.Q(S("qryIdiomas")).AoNovo = [pc](Q& p) { p.Definir(S("CODIGO"), pc->Numerador(S("IDIOMAS"), S("CODIGO"))); };
}

void InstalarTransporte(TConsultasDados& c) {
    TConsultasDados* pc = &c;
    c.Q(S("qryMotorista")).AoNovo = [pc](Q& p) {
        Q& transp = pc->Q(S("qryTransp"));
        // A carrier still being edited is posted first, so that its row is written before the
        // driver takes its code.
        if (transp.EmEdicao()) transp.Postar();
        p.Definir(S("FK_TRANSPORTADORA"), TemLinha(transp) ? transp.Valor(S("CODIGO")) : QVariant());
    };
    c.Q(S("qryVeiculos_Reboque")).AoNovo = [pc](Q& p) {
        p.Definir(S("CODIGO"), pc->Numerador(S("VEICULOS_REBOQUE"), S("CODIGO")));
        const Q& cavalo = pc->Q(S("qryVeiculos_cavalo"));
        // Takes the plate from the row qryVeiculos_cavalo stands on; with no such row the link
        // stays null. Unlike the carrier above, that row is not posted here.
        p.Definir(S("PLACA_CAVALO"), TemLinha(cavalo) ? cavalo.Valor(S("PLACA")) : QVariant());
    };
}

// ---------------------------------------------------------------- imported invoice lines

void LinhaDaNotaMudou(Q& q, const QString& campo) {
    // The two branches form a chain, as setting QTD_TOTAL is itself a field change. With QUANT_S 2
    // and EMBALAGEM 12, QTD_TOTAL becomes 24; with VL_ITEM 60.00 the second branch then sets
    // PRECO_S to 2.50. Neither branch writes QUANT_S or EMBALAGEM, so the chain ends there.
    if (campo == QLatin1String("QUANT_S") || campo == QLatin1String("EMBALAGEM")) {
        const TCampo quant = q.Campo(S("QUANT_S"));
        const TCampo emb = q.Campo(S("EMBALAGEM"));
        // With either factor missing, the total already in the row is kept.
        if (!quant.EhNulo() && !emb.EhNulo())
            q.Definir(S("QTD_TOTAL"), QVariant::fromValue(quant.ComoDecimal() * emb.ComoDecimal()));
    } else if (campo == QLatin1String("QTD_TOTAL")) {
        const Decimal total = q.Campo(S("QTD_TOTAL")).ComoDecimal();
        // Guards the division: a total of zero or less leaves PRECO_S as it was.
        if (total > Decimal::DeInteiro(0))
            q.Definir(S("PRECO_S"), QVariant::fromValue(q.Campo(S("VL_ITEM")).ComoDecimal().Dividido(total, 2)));
    }
}

// 'S' marks a link to a local product that the user must check.
void ConferirVinculo(TDados& dados, Q& q) {
    // Set first, so that each early return below leaves the line marked for checking.
    q.Definir(S("CHECAR"), S("S"));
    const TCampo local = q.Campo(S("ID_PRODUTO_LOC"));
    if (local.EhNulo() || local.ComoInt64() <= 0) return;
    TConsulta p(dados.Conexao, S("select DESCRICAO, CODBARRA from PRODUTO where CODIGO = :C"));
    p.Param(S("C")) = local.ComoInt64();
    p.Abrir();
    if (p.Vazia()) return;
    const QString descricao = p.Campo(0).ComoTexto().trimmed();
    const QString barras = p.Campo(1).ComoTexto().trimmed();
    const QString barrasDaLinha = q.Campo(S("CODBARRA")).ComoTexto().trimmed();
    // One match is enough, the description without regard to case or the exact barcode. An empty
    // barcode on the line proves nothing: without that test, a line and a product both lacking one
    // would count as the same item.
    if (q.Campo(S("DESCRICAO_LOCAL")).ComoTexto().trimmed().compare(descricao, Qt::CaseInsensitive) == 0 ||
        (!barrasDaLinha.isEmpty() && barrasDaLinha == barras))
        q.Definir(S("CHECAR"), S("N"));
}

void InstalarNotaImportada(TConsultasDados& c) {
    TConsultasDados* pc = &c;
    Q& q = c.Q(S("QryXmlDetail"));
    q.AoMudarCampo = LinhaDaNotaMudou;
    q.DepoisDeEditar = [pc](Q& p) {
        // Offers the group of the last posted line to a line that has none: after posting a line
        // in group 7, the next ungrouped line edited starts with 7. Zero in vCodGrupo means there
        // is no group to offer.
        if (p.Campo(S("FK_GRUPO")).EhNulo() && pc->vCodGrupo != 0) p.Definir(S("FK_GRUPO"), pc->vCodGrupo);
    };
    // Runs before the write, so that the result in CHECAR is saved with the line it judges.
    q.AntesDePostar = [pc](Q& p) { ConferirVinculo(pc->Dados(), p); };
    q.DepoisDePostar = [pc](Q& p) { pc->vCodGrupo = p.Campo(S("FK_GRUPO")).ComoInteiro(); };
}

// ---------------------------------------------------------------- derived texts and chains

template <typename F>
Q::Calculo DoCampo(const char* campo, F regra) {
    // The name is copied into the closure because the calculation runs long after this function
    // returns. A null field reaches the rule as an empty text.
    const QString nome = QLatin1String(campo);
    return [nome, regra](const std::function<QVariant(const QString&)>& valor) {
        return QVariant(regra(valor(nome).toString()));
    };
}

// These columns are computed from other fields of the row, so the display texts follow the stored
// codes without being stored themselves.
void InstalarTextos(TConsultasDados& c) {
    c.Q(S("qryContas")).AdicionarCalculado(S("VIRTUAL_SITUACAO"), DoCampo("SITUACAO", SituacaoDaConta));
    c.Q(S("qryOrcamento")).AdicionarCalculado(S("VIRTUAL_SITUACAO"), DoCampo("SITUACAO", SituacaoDoOrcamento));
    Q& mesas = c.Q(S("qryMesas"));
    mesas.AdicionarCalculado(S("VIRTUAL_SITUACAO"), DoCampo("SITUACAO", SituacaoDaMesa));
    // Needs two fields, so it cannot go through DoCampo, which hands its rule just one.
    mesas.AdicionarCalculado(S("VIRTUAL_MESA"), [](const std::function<QVariant(const QString&)>& valor) {
        return QVariant(TextoDaMesa(valor(S("DESCRICAO")).toString(), valor(S("CODIGO")).toInt()));
    });
}

// Closing first makes the query run again, with the parameters it has now.
void Reabrir(Q& q) {
    q.Fechar();
    q.Abrir();
}

void InstalarCadeias(TConsultasDados& c) {
    TConsultasDados* pc = &c;
    // Used by both product queries: the three lists are read again before the products open, so
    // they show entries added since the last time.
    const auto listasDoProduto = [pc](Q&) {
        for (const char* n : {"qryGrupo", "qryUnidade", "qryFornecedor"}) Reabrir(pc->Q(QLatin1String(n)));
    };
    c.Q(S("qryProdutos")).AntesDeAbrir = listasDoProduto;
    c.Q(S("qryIBS")).AntesDeAbrir = listasDoProduto;
    // qryProd gets the current company and is reopened before the quotation items open; without a
    // company row the parameter is null.
    c.Q(S("qryItensO")).AntesDeAbrir = [pc](Q&) {
        Q& prod = pc->Q(S("qryProd"));
        prod.Param(S("ID")) = TemLinha(pc->qryEmpresa) ? pc->qryEmpresa.Valor(S("CODIGO")) : QVariant();
        Reabrir(prod);
    };
    // Builds a handler for a master query, which then reopens the named detail query. The name is
    // copied so that each handler keeps its own.
    const auto detalhe = [pc](const char* nome) {
        const QString n = QLatin1String(nome);
        return [pc, n](Q& mestre) {
            Q& d = pc->Q(n);
            // Uses the row the master stands on right after opening. An empty master passes null,
            // so the detail does not keep the key of an earlier one.
            d.Param(S("CODIGO")) = TemLinha(mestre) ? mestre.Valor(S("CODIGO")) : QVariant();
            Reabrir(d);
        };
    };
    c.Q(S("qryCR")).DepoisDeAbrir = detalhe("qryCRRecebimento");
    c.Q(S("qryCP")).DepoisDeAbrir = detalhe("qryCPPagamento");
}

// ---------------------------------------------------------------- fix-up of names

struct TAjusteDeNomes {
    // Compared exactly, including case, with the screen name given to AjustaCamposNovos.
    const char* tela;
    const char* cabecalho;   // table of the header
    const char* chave;       // its key
    const char* nome;        // the name column to fill
    const char* pessoa;      // its person column
    const char* linhas;      // table of the lines
    const char* descricao;   // the description column to fill
    const char* produto;     // its product column
};

// One row for each supported screen. Apart from the screen name, these texts are placed into the
// SQL as table and column names, which cannot be bound as parameters, so they must stay constants
// and never come from input.
constexpr TAjusteDeNomes kAjustes[] = {
    {"compra", "COMPRA", "ID", "NOME", "FORNECEDOR", "COMPRA_ITENS", "DESCRICAO", "FK_PRODUTO"},
    {"orcamento", "ORCAMENTO", "CODIGO", "CLIENTE", "FK_CLIENTE", "ORCAMENTO_ITEM", "DESCRICAO", "FK_PRODUTO"},
    {"os", "OS_MASTER", "CODIGO", "NOME", "FK_CLIENTE", "OS_DETALHE", "DISCRIMINACAO", "FK_PRODUTO"},
    {"nfe", "NFE_MASTER", "CODIGO", "NOME", "ID_CLIENTE", "NFE_DETALHE", "DESCRICAO", "ID_PRODUTO"},
};

// Reads the pairs (key, text) to write, then writes one row at a time, committing each.
void AplicarPares(TDados& dados, const QString& leitura, const QString& escrita) {
    // The reading statement must return the key first and the text second, and the writing one
    // must name its parameters T and K.
    TConsulta ler(dados.Conexao, leitura);
    ler.Abrir();
    for (ler.Primeiro(); !ler.Eof(); ler.Proximo()) {
        TConsulta u(dados.Conexao, escrita, &dados.Transacao);
        u.Param(S("T")) = ler.Campo(1).Valor();
        u.Param(S("K")) = ler.Campo(0).Valor();
        u.Executar();
        // A later failure leaves the earlier rows written. As both readings select only rows whose
        // text is null, another call carries on with those that remain.
        if (dados.Transacao.Ativa()) dados.Transacao.Commit();
    }
}

void AjustarNomes(TDados& dados, const TAjusteDeNomes& a) {
    const QString cab = QLatin1String(a.cabecalho), chave = QLatin1String(a.chave), nome = QLatin1String(a.nome),
                  pessoa = QLatin1String(a.pessoa), lin = QLatin1String(a.linhas), desc = QLatin1String(a.descricao),
                  prod = QLatin1String(a.produto);
    // For "compra" this reads ID and RAZAO where NOME is null, joining PESSOA through FORNECEDOR,
    // and then updates COMPRA by ID. Documents whose person is not found drop out of the join and
    // stay as they are.
    AplicarPares(dados,
                 S("select c.%1, p.RAZAO from %2 c join PESSOA p on p.CODIGO = c.%3 where c.%4 is null")
                     .arg(chave, cab, pessoa, nome),
                 S("update %1 set %2 = :T where %3 = :K").arg(cab, nome, chave));
    // Here the key is the product, not the line: three lines of product 7 without a description
    // give one pair and one update. The null test is repeated in the update because the same
    // product may have other lines whose description is filled and must be kept.
    AplicarPares(dados,
                 S("select distinct l.%1, p.DESCRICAO from %2 l join PRODUTO p on p.CODIGO = l.%1 where l.%3 is null")
                     .arg(prod, lin, desc),
                 S("update %1 set %2 = :T where %3 = :K and %2 is null").arg(lin, desc, prod));
}
}

// Run this before the queries are used, since records created or opened earlier would miss their
// defaults and chains.
void InstalarRegrasDasConsultas(TConsultasDados& c) {
    TConsultasDados* pc = &c;
    InstalarEmpresa(c);
    InstalarParametros(c);
    // The app's credentials are loaded as qryParametro is about to be edited, not when it opens.
    c.qryParametro.AntesDeEditar = [pc](Q& q) { CarregarDadosDoApp(*pc, q); };
    InstalarPessoas(c);
    InstalarTransporte(c);
    InstalarNotaImportada(c);
    InstalarTextos(c);
    InstalarCadeias(c);
    InstalarRegraDoTerminal(c);
    InstalarRegrasDoCaixa(c);
}

void AjustaCamposNovos(TDados& dados, const QString& tela) {
    // When NaCopia is true nothing is read or written.
    if (dados.NaCopia()) return;
    for (const TAjusteDeNomes& a : kAjustes) {
        // A screen that is not in the table matches no row, and the call ends without touching the
        // database.
        if (tela != QLatin1String(a.tela)) continue;
        try {
            AjustarNomes(dados, a);
        } catch (const std::exception& e) {
            // Turns whatever was raised into an Excecao with the same message text, so callers
            // have one type to handle. Rows committed before the error stay.
            throw Excecao(MensagemDaExcecao(e));
        }
    }
}

// A code other than A or F, an empty one included, gives an empty text.
QString SituacaoDaConta(const QString& situacao) {
    if (situacao == QLatin1String("A")) return S("ABERTO");
    if (situacao == QLatin1String("F")) return S("FECHADO");
    return {};
}

// Adds the cancelled state and leaves the remaining codes to the account rule, so a change there
// also shows in quotations.
QString SituacaoDoOrcamento(const QString& situacao) {
    if (situacao == QLatin1String("C")) return S("CANCELADO");
    return SituacaoDaConta(situacao);
}

// Whatever is not O counts as free, including an empty code.
QString SituacaoDaMesa(const QString& situacao) { return situacao == QLatin1String("O") ? S("OCUPADA") : S("LIVRE"); }

// The text is brought to upper case first, so the searches ignore case. Code 7 with "Comanda vip"
// gives COMANDA 007, with an empty description MESA 007, and "varanda" gives VARANDA without a
// number. Codes above 999 are not cut: 1234 gives MESA 1234.
QString TextoDaMesa(const QString& descricao, int codigo) {
    const QString d = descricao.trimmed().toUpper();
    const QString numero = QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0'));
    // Tested before MESA, so a description holding both words is shown as a COMANDA.
    if (d.contains(QLatin1String("COMANDA"))) return S("COMANDA ") + numero;
    if (d.isEmpty() || d.contains(QLatin1String("MESA"))) return S("MESA ") + numero;
    return d.left(30);
}
