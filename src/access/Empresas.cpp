/*
 * Supports the company register: looks up CNPJ and CEP over HTTP, builds the SQL of the company
 * list, and holds the rules for filling and checking a record. A look-up result goes from
 * PedirJson through a plain structure into the shared record by AplicarCnpj or AplicarCep. The
 * city needs the most care, because its name, state and IBGE code must agree: one routine settles
 * it after a CNPJ look-up and another for a typed name. The rules change fields of the record in
 * memory and leave saving to the caller; SemearBasicos is the one that writes to the database
 * itself.
 */
#include "access/Empresas.h"

#include "access/central/RegistroCentral.h"
#include "core/data/Buscas.h"
#include "core/data/ConsultaCompartilhada.h"
#include "core/data/Validacao.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/TextoAnsi.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <algorithm>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QTimer>
#include <QUrl>

namespace {
const QString kArea = QStringLiteral("Empresa");

// ---- Look-ups ----

class TConsultaIndisponivel : public IConsultaCadastro {
public:
    // Used when no address is configured. Raising the same message as a failed request lets
    // callers treat both cases alike.
    TDadosCnpj BuscaCNPJ(const QString&) override { throw Excecao(QStringLiteral("serviço indisponível")); }
    QList<TEnderecoCep> BuscaCEP(const QString&) override { throw Excecao(QStringLiteral("serviço indisponível")); }
};

// Makes an asynchronous request look like a plain call: it waits in a local event loop and then
// either returns the JSON object or raises a message fit for the screen.
QJsonObject PedirJson(const QString& endereco) {
    const QUrl url(endereco);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw Excecao(QStringLiteral("serviço indisponível"));
    QNetworkAccessManager rede;
    QNetworkRequest pedido(url);
    // After 15 seconds without progress Qt aborts the transfer, which also emits finished; without
    // this limit a silent server would hold the loop below forever.
    pedido.setTransferTimeout(15000);
    QNetworkReply* r = rede.get(pedido);
    QEventLoop espera;
    QObject::connect(r, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // Keyboard and mouse events are held back while waiting, so the user cannot start a second
    // look-up or close the form under this call. Timers and repaints still run.
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    const QByteArray corpo = r->readAll();
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Only a request that got no HTTP status counts as unavailable. A 404 is also an error for Qt,
    // but its body may carry the service's explanation, so it goes on to be parsed.
    const bool falhou = r->error() != QNetworkReply::NoError && status == 0;
    r->deleteLater();
    if (falhou) throw Excecao(QStringLiteral("serviço indisponível"));
    const QJsonDocument doc = QJsonDocument::fromJson(corpo);
    if (!doc.isObject()) throw Excecao(QStringLiteral("O serviço de consulta respondeu algo que não se pode ler."));
    const QJsonObject o = doc.object();
    // Reads "message" and, where that is not a string, "mensagem".
    const QString erro = o.value(QStringLiteral("message")).toString(o.value(QStringLiteral("mensagem")).toString());
    // Some answers report failure in the body under status 200, so both signs are tested. A 404
    // with {"message": "nao encontrado"} raises that text; without a message the status number is
    // shown instead.
    if (status >= 400 || o.value(QStringLiteral("status")).toString() == QLatin1String("ERROR"))
        throw Excecao(erro.isEmpty() ? QStringLiteral("O serviço de consulta recusou o pedido (%1).").arg(status) : erro);
    return o;
}

// Returns the first name that holds a non-empty text or a number, which lets one call cover
// services that name the same field differently. An empty text moves on to the next name; a number
// 0 does not, and comes back as "0".
QString Um(const QJsonObject& o, std::initializer_list<const char*> nomes) {
    for (const char* n : nomes) {
        const QJsonValue v = o.value(QLatin1String(n));
        if (v.isString() && !v.toString().isEmpty()) return v.toString();
        // Going through an integer keeps all the digits: 3550308 stays "3550308", where the
        // default formatting of a double would give "3.55031e+06".
        if (v.isDouble()) return QString::number(static_cast<qint64>(v.toDouble()));
    }
    return {};
}

// Look-ups through configured addresses, in which {cnpj} or {cep} marks the place of the digits.
// Either address may be empty, as the factory requires just one, so each method tests its own
// before asking.
class TConsultaHttp : public IConsultaCadastro {
public:
    TConsultaHttp(QString cnpj, QString cep) : m_cnpj(std::move(cnpj)), m_cep(std::move(cep)) {}
    TDadosCnpj BuscaCNPJ(const QString& aCnpj) override {
        if (m_cnpj.isEmpty()) throw Excecao(QStringLiteral("serviço indisponível"));
        // The address is copied first because replace changes the string in place, and the
        // template must survive for the next look-up.
        const QJsonObject o = PedirJson(QString(m_cnpj).replace(QStringLiteral("{cnpj}"), RegrasEmpresa::SemPontuacao(aCnpj)));
        TDadosCnpj d;
        d.razao = Um(o, {"razao_social", "nome"});
        d.fantasia = Um(o, {"nome_fantasia", "fantasia"});
        d.logradouro = Um(o, {"logradouro"});
        d.numero = Um(o, {"numero"});
        d.bairro = Um(o, {"bairro"});
        d.cidade = Um(o, {"municipio", "cidade"});
        d.uf = Um(o, {"uf"});
        d.cep = Um(o, {"cep"});
        d.email = Um(o, {"email"});
        d.codigoIbge = Um(o, {"codigo_municipio_ibge", "ibge"});
        return d;
    }
    QList<TEnderecoCep> BuscaCEP(const QString& aCep) override {
        if (m_cep.isEmpty()) throw Excecao(QStringLiteral("serviço indisponível"));
        QString cep = aCep;
        cep.remove(QRegularExpression(QStringLiteral("\\D")));
        const QJsonObject o = PedirJson(QString(m_cep).replace(QStringLiteral("{cep}"), cep));
        // The flag is accepted as a JSON boolean or as the text "true". An empty list therefore
        // means that the CEP was not found, while a service failure raises.
        if (o.value(QStringLiteral("erro")).toBool() || o.value(QStringLiteral("erro")).toString() == QLatin1String("true"))
            return {};
        return {TEnderecoCep{Um(o, {"tipo_logradouro"}), Um(o, {"logradouro"}), Um(o, {"bairro"}),
                             Um(o, {"localidade", "cidade"}), Um(o, {"uf"}), Um(o, {"ibge"})}};
    }

private:
    QString m_cnpj, m_cep;
};

// IBGE code of each state.
int CodigoIbgeDaUf(const QString& uf) {
    // These are also the first two digits of the state's municipality codes, which the city rules
    // below depend on: 3550308 / 100000 = 35, SP. An unknown state gives 0, which matches no
    // seven-digit code.
    static const QHash<QString, int> codigos = {
        {"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17}, {"MA", 21}, {"PI", 22},
        {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27}, {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32},
        {"RJ", 33}, {"SP", 35}, {"PR", 41}, {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53}};
    return codigos.value(uf.trimmed().toUpper(), 0);
}

// Skips a field the record does not have, so the rules can name columns that are absent from the
// caller's query.
void Definir(TConsultaCompartilhada& q, const char* campo, const QVariant& v) {
    if (q.TemCampo(QLatin1String(campo))) q.Definir(QLatin1String(campo), v);
}
}

// The file is read at each call, so a changed address takes effect with the next object made. The
// caller owns the result, which is never null: with both addresses blank it is the one that
// raises.
std::unique_ptr<IConsultaCadastro> ConsultaCadastroDaInstalacao() {
    QSettings ini(PastaDoPrograma::Arquivo(QStringLiteral("Servicos.ini")), QSettings::IniFormat);
    const QString cnpj = ini.value(QStringLiteral("Consultas/CNPJ")).toString().trimmed();
    const QString cep = ini.value(QStringLiteral("Consultas/CEP")).toString().trimmed();
    if (cnpj.isEmpty() && cep.isEmpty()) return std::make_unique<TConsultaIndisponivel>();
    return std::make_unique<TConsultaHttp>(cnpj, cep);
}

// ---- List ----

QString ListaEmpresas::Coluna(int aIndice) {
    // The name goes straight into the SQL text, so it has to come from this fixed list. An index
    // outside it falls back to FANTASIA, keeping the order by clause valid. Titulo follows the
    // same order; change both together.
    static const QStringList c = {"CODIGO", "FANTASIA", "RAZAO", "CIDADE", "CNPJ", "IE"};
    return c.value(aIndice, QStringLiteral("FANTASIA"));
}

QString ListaEmpresas::Titulo(int aIndice) {
    static const QStringList t = {"Código", "Fantasia", "Razão", "Cidade", "CNPJ", "IE"};
    return t.value(aIndice);
}

namespace {
// The filter of the chosen column; the box's text goes in as the parameter :F.
QString Filtro(int aIndice, const QString& aTexto, bool aPorParte, QVariant& aFiltro) {
    // Blank text returns no condition and leaves aFiltro untouched, so the caller should bind :F
    // only when the filter is present.
    const QString texto = aTexto.trimmed();
    if (aIndice == 0) {
        if (texto.isEmpty()) return {};
        bool ok = false;
        const qint64 n = texto.toLongLong(&ok);
        const bool digitos = std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isDigit(); });
        // Text that is not a plain number searches for -1, which finds nothing because the queries
        // also demand CODIGO > 0. "12" searches for 12; "12a", "-3" and a number too large for 64
        // bits all become -1.
        aFiltro = ok && digitos ? n : -1;
        return QStringLiteral(" and CODIGO = :F");
    }
    if (texto.isEmpty()) return {};
    // Searching inside the text applies to FANTASIA, RAZAO and CIDADE alone. There "SIL" becomes
    // "%SIL%"; for CNPJ and IE, or with the option off, it becomes "SIL%" and matches the
    // beginning.
    const bool parte = aPorParte && aIndice >= 1 && aIndice <= 3;
    aFiltro = (parte ? QStringLiteral("%") : QString()) + texto + QStringLiteral("%");
    return QStringLiteral(" and %1 like :F").arg(ListaEmpresas::Coluna(aIndice));
}
}

QString ListaEmpresas::Sql(int aIndice, const QString& aTexto, bool aDescendente, bool aPorParte, QVariant& aFiltro) {
    return QStringLiteral("select CODIGO, FANTASIA, RAZAO, CIDADE, CNPJ, IE from EMPRESA where CODIGO > 0") + Filtro(aIndice, aTexto, aPorParte, aFiltro) +
           QStringLiteral(" order by ") + Coluna(aIndice) + (aDescendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

// Shares Filtro with the list's query, so the same arguments count exactly the rows that the list
// selects. A condition added to one query must be added to the other.
QString ListaEmpresas::SqlDaContagem(int aIndice, const QString& aTexto, bool aPorParte, QVariant& aFiltro) {
    return QStringLiteral("select count(*) TOT from EMPRESA where CODIGO>0 ") + Filtro(aIndice, aTexto, aPorParte, aFiltro);
}

QString ListaEmpresas::TextoDaContagem(qint64 n) {
    // Only 1 takes the singular: 0 gives "0 empresas na lista" and 12345 gives "12.345 empresas na
    // lista".
    if (n == 1) return QStringLiteral("1 empresa na lista");
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n) + QStringLiteral(" empresas na lista");
}

// ---- Register ----

const QList<QPair<QString, QString>>& RegrasEmpresa::Segmentos() {
    // The second text cannot be derived from the first by dropping accents: "Prestador de
    // Serviços" keeps them, and "Food Todas as Areas" pairs with "Restaurante/Lanchonete". Each
    // pair has to be edited as a whole.
    static const QList<QPair<QString, QString>> s = {
        {"Informática", "Informatica"},
        {"Calçados e Confecção", "Calcados e Confeccao"},
        {"Materiais de Construção", "Materiais de Construcao"},
        {"Mercado/Mercearia", "Mercado/Mercearia"},
        {"Prestador de Serviços", "Prestador de Serviços"},
        {"Comércio em Geral", "Comercio em Geral"},
        {"Food Todas as Areas", "Restaurante/Lanchonete"},
        {"Bazar/Armarinhos", "Bazar/Armarinhos"},
        {"Clinica Veterinaria | Pet Shop", "veterinaria"},
        {"Caça e Pesca", "Caca e Pesca"},
        {"Escritório Contabil", "Escritorio Contabil"},
        {"Sitios e Fazendas", "Sitios e Fazendas"},
        {"Auto Peças/Moto Peças", "Auto Pecas/Moto Pecas"},
    };
    return s;
}

QString RegrasEmpresa::SemPontuacao(const QString& aTexto) {
    QString r = aTexto;
    // Only these characters go, so "12.345.678/0001-95" becomes "12345678000195" while letters
    // stay in the result and are left for the validators to judge.
    for (QChar c : {' ', '(', ')', ',', '-', '.', '/'}) r.remove(c);
    return r;
}

// Overwrites whatever the listed fields hold, so it belongs on a record just created, before the
// user types. Columns missing from the record are passed over by Definir.
void RegrasEmpresa::PadroesDeNova(TConsultaCompartilhada& q) {
    Definir(q, "FUNDACAO", QDateTime::currentDateTime());
    for (const char* c : {"USU_CAD", "USU_ATU"}) Definir(q, c, 0);
    Definir(q, "IE", QString());
    const QList<QPair<const char*, int>> numeros = {
        {"ID_PLANO_ABERTURA", 14}, {"ID_PLANO_TRANSFERENCIA_C", 3}, {"ID_PLANO_TRANSFERENCIA_D", 4},
        {"ID_CAIXA_GERAL", 1}, {"ID_PLANO_VENDA", 2}, {"ID_PLANO_CONTA_DEVOLUCAO", 9}, {"ID_PLA_CONTA_FICHA_CLI", 10},
        {"ID_PLANO_CONTA_RETIRADA", 11}, {"ID_PLANO_TAXA_CARTAO", 8}, {"ID_PLANO_COMPRA", 15}, {"ID_PLANO_BOLETO", 16},
        {"COD_FPG_DINHEIRO", 1}, {"CRT", 1}, {"ALIQ_ICMS", 0}, {"ALIQ_ICMS_EXTERNO", 0}, {"ALIQ_PIS", 0},
        {"ALIQ_COF", 0}, {"ALIQ_IPI", 0}, {"DIFAL_ORIGEM", 0}, {"DIFAL_DESTINO", 100}, {"N_INICIAL_NFCE", 1},
        {"N_INICIAL_NFE", 1}, {"NFE_SERIE", 1}, {"CODIGO_PAIS", 1058}, {"DESCONTO_MAXIMO", 0}, {"LIMITE_DIARIO", 1},
        {"PRAZO_MAXIMO", 1}, {"CARENCIA_JUROS", 0}, {"JUROS_DIA", 0}, {"LUCRO_PADRAO", 0}, {"EMPRESA_PADRAO", 1}};
    for (const auto& [c, v] : numeros) Definir(q, c, v);
    // Tax codes are set as text because their zeros count: "041" as a number would turn into 41.
    const QList<QPair<const char*, const char*>> textos = {
        {"CFOP", "5102"}, {"CFOP_EXTERNO", "6102"}, {"CSOSN", "102"}, {"CSOSN_EXTERNO", "102"}, {"CST_ICMS", "041"},
        {"CST_EXTERNO", "041"}, {"CST_ENTRADA", "07"}, {"CST_SAIDA", "07"}, {"CST_IPI", "53"}, {"ULTIMONSU", "0"},
        {"RECOLHE_FCP", "N"}, {"ATIVAR_REFORMA", "True"}};
    for (const auto& [c, v] : textos) Definir(q, c, QString::fromUtf8(v));
    Definir(q, "OBS_CARNE", QStringLiteral("OBRIGADO PELA PREFERÊNCIA!"));
    // Switches that start on; the next list holds those that start off. A switch in neither list
    // keeps the value the record already had.
    for (const char* c : {"PESQUISA_POR_PARTE", "IMP_F5", "IMP_F6", "MOSTRA_RESUMO_CAIXA", "USA_PDV", "CHECA_ESTOQUE_FISCAL",
                          "CAIXA_RAPIDO", "EXIBE_RESUMO_CAIXA", "PAGAMENTO_DINHEIRO"})
        Definir(q, c, QStringLiteral("S"));
    for (const char* c :
         {"BLOQUEAR_ESTOQUE_NEGATIVO", "RESPONSAVEL_TECNICO", "MULTI_IDIOMA", "SEGUNDA_VIA_NFCE", "REPLICAR_DADOS",
          "HABILITA_ACRESCIMO", "ACRESCIMO_TAXA_SERVICO", "EXIBE_F3", "EXIBE_F4", "RECIBO_VIAS", "CAIXA_UNICO",
          "BLOQUEAR_PRECO", "ENVIAR_EMAIL_NFE", "LANCAR_CARTAO_CREDITO", "TABELA_PRECO", "EXCLUI_PDV", "DESCONTO_PROD_PROMO",
          "TRANSPORTADORA", "VENDA_SEMENTE", "INFORMAR_GTIN", "PESQUISA_REFERENCIA", "RESTAURANTE",
          "RESTAURANTE_AGRUPAR_ITENS", "FARMACIA", "LER_PESO", "LANCAR_CARTAO_CR", "PUXA_CFOP_PRODUTO",
          "HABILITA_DESCONTO_PDV", "CHECA_LIMITE", "LOJA_ROUPA"})
        Definir(q, c, QStringLiteral("N"));
}

// Returns the first refusal found, with its title, message and the field at fault; an empty result
// means the record passes. Values come through a function, so the rules do not depend on where the
// record is kept.
TRecusaEmpresa RegrasEmpresa::Conferir(const std::function<QString(const QString&)>& valor) {
    const auto v = [&](const char* c) { return valor(QLatin1String(c)).trimmed(); };
    const QList<QPair<const char*, const char*>> obrigatorios = {
        {"RAZAO", "Digite o Nome ou Razão Social!"}, {"FANTASIA", "Digite o Apelido ou Nome Fantasia!"},
        {"ENDERECO", "Digite o Endereço!"},           {"NUMERO", "Digite o Número do endereço!"},
        {"BAIRRO", "Digite o Bairro!"},               {"CIDADE", "Digite o Cidade!"},
        {"CNPJ", "Digite o CPF ou CNPJ!"},            {"FONE", "Digite o Telefone!"}};
    for (const auto& [c, m] : obrigatorios)
        if (v(c).isEmpty()) return {QStringLiteral("Falta preencher"), QString::fromUtf8(m), QLatin1String(c)};
    // Anything but "FÍSICA" is treated as a company, a blank TIPO included, and then needs a CNAE
    // and is checked as a CNPJ.
    const bool juridica = v("TIPO") != QStringLiteral("FÍSICA");
    if (juridica && v("CNAE").isEmpty())
        return {QStringLiteral("Falta preencher"), QStringLiteral("Digite o CNAE!"), QStringLiteral("CNAE")};
    const QString doc = SemPontuacao(v("CNPJ"));
    if (!juridica && !CpfValido(doc))
        return {QStringLiteral("Atenção"), QStringLiteral("CPF inválido: confira os dígitos."), QStringLiteral("CNPJ")};
    // Fourteen ones are let through without the digit check. The twelve ones of the IE below are
    // likewise exempt from its check.
    if (juridica && doc != QLatin1String("11111111111111") && !CnpjValido(doc))
        return {QStringLiteral("Atenção"), QStringLiteral("CNPJ inválido: confira os dígitos."), QStringLiteral("CNPJ")};
    const QString ie = SemPontuacao(v("IE"));
    if (juridica && !ie.isEmpty() && ie != QLatin1String("111111111111")) {
        // The state registration check is a hook that may not be set; without it the IE is
        // accepted as typed. An empty answer from it also means accepted.
        const auto& conferir = RegistroCentral().ConferirInscricaoEstadual;
        const QString motivo = conferir ? conferir(ie, v("UF")) : QString();
        if (!motivo.isEmpty()) return {QStringLiteral("Atenção"), motivo, QStringLiteral("IE")};
    }
    return {};
}

// Gives a company the minimum rows to work with. Each insert selects from RDB$DATABASE, which has
// a single row, and adds it only if the table has none, so repeated calls add nothing more.
// UNIDADE and MARCA are tested as whole tables, GRUPO and VENDEDORES per company. The update stays
// last because it points to seller 1, which the insert before it may create.
void RegrasEmpresa::SemearBasicos(TConexao& conexao, int aEmpresa) {
    if (aEmpresa < 1) return;
    static const QStringList comandos = {
        "insert into UNIDADE (CODIGO, DESCRICAO) select 'UN', 'UNIDADE' from RDB$DATABASE where not exists (select 1 "
        "from UNIDADE)",
        "insert into MARCA (CODIGO, DESCRICAO, ATIVO) select 1, 'DIVERSOS', 'S' from RDB$DATABASE where not exists "
        "(select 1 from MARCA)",
        "insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) select :EMP, 1, 'DIVERSOS', 'S' from RDB$DATABASE where "
        "not exists (select 1 from GRUPO where EMPRESA = :EMP)",
        "insert into VENDEDORES (CODIGO, NOME, ATIVO, EMPRESA) select 1, 'LOJA', 'S', :EMP from RDB$DATABASE where not "
        "exists (select 1 from VENDEDORES where EMPRESA = :EMP)",
        "update VENDAS_PARAMETROS set VENDEDOR_PADRAO = 1 where coalesce(VENDEDOR_PADRAO, 0) = 0"};
    for (const QString& sql : comandos) {
        // One transaction per command: a refused command is undone and logged, and the others
        // still take effect.
        TTransacao tr(conexao);
        try {
            tr.Iniciar();
            TConsulta q(conexao, sql, &tr);
            // Three of the commands do not mention :EMP, so the parameter is set only where the
            // text has it.
            if (sql.contains(QLatin1String(":EMP"))) q.Param(QStringLiteral("EMP")) = aEmpresa;
            q.Executar();
            tr.Commit();
        } catch (const std::exception& e) {
            DesfazerEmSilencio(tr);
            LogErro(kArea, QStringLiteral("semear basicos"), MensagemDaExcecao(e));
        }
    }
}

// No value means that no accountant has this e-mail; an empty text means that one was found
// without a CNPJ. The e-mail is compared ignoring case and outer blanks.
std::optional<QString> RegrasEmpresa::CnpjDoContador(TConexao& conexao, const QString& aEmail) {
    TConsulta q(conexao, QStringLiteral("select first 1 CNPJ from CONTADOR where upper(trim(EMAIL)) = upper(trim(:E))"));
    q.Param(QStringLiteral("E")) = aEmail;
    q.Abrir();
    if (q.Vazia()) return std::nullopt;
    return q.Campo(0).ComoTexto().trimmed();
}

QString RegrasEmpresa::AvisoDoNovoRegime(TConexao& conexao, int aEmpresa, int aCrt) {
    // Regimes 1 and 4 use CSOSN and the others the ICMS CST, so aCrt 3 counts the products whose
    // CSTICMS is null or blank.
    const bool simples = aCrt == 1 || aCrt == 4;
    const QString coluna = simples ? QStringLiteral("CSOSN") : QStringLiteral("CSTICMS");
    qint64 n = 0;
    try {
        TConsulta q(conexao, QStringLiteral("select count(*) from PRODUTO where EMPRESA = :E and coalesce(trim(%1), '') = ''")
                                 .arg(coluna));
        q.Param(QStringLiteral("E")) = aEmpresa;
        q.Abrir();
        n = q.Campo(0).ComoInt64();
    } catch (const std::exception&) {
        // This is only a notice, so a failed count gives the same empty answer as no product to
        // report.
        return {};
    }
    if (n <= 0) return {};
    return QStringLiteral("O regime mudou, e com ele muda o campo que a nota usa: agora vale o %1.\n\n%2 produto(s) estão "
                          "com esse campo em branco e não vão emitir NF-e nem NFC-e enquanto ficarem assim.\n\nDá para "
                          "preencher em massa pelo Repasse NCM (menu Estoque), ou produto a produto no cadastro. Nada mais "
                          "precisa ser feito nesta tela.")
        .arg(simples ? QStringLiteral("CSOSN") : QStringLiteral("CST do ICMS"))
        .arg(n);
}

// Tries three sources in order: the service's code if the city table has it, the same code if it
// at least fits the state, and last the city's name. CIDADE and UF must already be in the record.
// aviso is written only when all three fail, so the caller should pass it empty.
void RegrasEmpresa::ResolverCidadeDaConsulta(TConsultaCompartilhada& q, TConexao& conexao, const QString& aCodigoIbge,
                                             QString& aviso) {
    bool ok = false;
    const int codigo = aCodigoIbge.trimmed().toInt(&ok);
    const int ibge = ok ? codigo : 0;
    const QString cidade = q.Campo(QStringLiteral("CIDADE")).ComoTexto(), uf = q.Campo(QStringLiteral("UF")).ComoTexto();
    const QString texto = QStringLiteral("%1 %2-%3").arg(ibge).arg(cidade, uf);
    // Municipality codes have seven digits. Missing or unreadable text became 0 above and goes
    // directly to the search by name.
    if (ibge >= 1000000 && ibge <= 9999999) {
        TConsulta c(conexao, QStringLiteral("select DESCRICAO, UF, CODUF from CIDADE where CODIGO = :C"));
        c.Param(QStringLiteral("C")) = ibge;
        c.Abrir();
        if (!c.Vazia()) {
            // Name and state are replaced by the table's own, so the four fields describe the same
            // city even where the service spelled it differently.
            Definir(q, "ID_CIDADE", ibge);
            Definir(q, "CIDADE", c.Campo(0).ComoTexto());
            Definir(q, "UF", c.Campo(1).ComoTexto());
            Definir(q, "ID_UF", c.Campo(2).ComoInteiro());
            LogInfo(kArea, QStringLiteral("F2 do CNPJ: cidade pelo codigo IBGE da consulta"),
                    QStringLiteral("%1 %2-%3").arg(ibge).arg(c.Campo(0).ComoTexto(), c.Campo(1).ComoTexto()));
            return;
        }
        // The table may lack a city, so a code that agrees with the state is kept: 3550308 /
        // 100000 = 35 fits SP. With RJ, which is 33, it is distrusted and the name decides.
        if (ibge / 100000 == CodigoIbgeDaUf(uf)) {
            Definir(q, "ID_CIDADE", ibge);
            Definir(q, "ID_UF", ibge / 100000);
            LogAviso(kArea, QStringLiteral("F2 do CNPJ: codigo IBGE fora da tabela de cidades, gravado assim mesmo"), texto);
            return;
        }
    }
    const int achado = BuscaCodigoIbge(conexao, cidade, uf);
    // Written even when nothing was found: the 0 clears a code left from the previous city.
    Definir(q, "ID_CIDADE", achado);
    if (achado == 0) {
        LogAviso(kArea, QStringLiteral("F2 do CNPJ sem o codigo do municipio"),
                 QStringLiteral("codigo da consulta=%1 cidade=%2-%3").arg(ibge).arg(cidade, uf));
        aviso = QStringLiteral("A consulta do CNPJ trouxe a cidade %1 - %2, mas não foi possível ligá-la a um município da "
                               "lista.\n\nEscolha a Cidade na lista antes de gravar: sem o código do município, as notas "
                               "e o MDF-e saem recusados.")
                    .arg(cidade, uf);
    }
}

// Settles the codes for a city typed by hand. An empty return means that a code is in place;
// otherwise the text is a warning for the user.
QString RegrasEmpresa::ResolverCidadeDigitada(TConsultaCompartilhada& q, TConexao& conexao) {
    const QString cidade = q.Campo(QStringLiteral("CIDADE")).ComoTexto().trimmed();
    const QString uf = q.Campo(QStringLiteral("UF")).ComoTexto().trimmed().toUpper();
    // The table names cities in capitals without accents; a city typed with
    // its accents ("BELÉM") is looked up as written, then without them.
    int achado = BuscaCodigoIbge(conexao, cidade, uf);
    if (achado == 0 && TextoSemAcentos(cidade) != cidade) achado = BuscaCodigoIbge(conexao, TextoSemAcentos(cidade), uf);
    if (achado > 0) {
        if (q.Campo(QStringLiteral("ID_CIDADE")).ComoInteiro() != achado) Definir(q, "ID_CIDADE", achado);
        // The state's code is taken from the city's: 3550308 gives 35.
        if (q.Campo(QStringLiteral("ID_UF")).ComoInteiro() != achado / 100000) Definir(q, "ID_UF", achado / 100000);
        return {};
    }
    // The name was not found, so the present code is kept only if the table does not know it. A
    // code that the table does have belongs to a city with another name, and keeping it would tie
    // the typed name to the wrong municipality.
    const int atual = q.Campo(QStringLiteral("ID_CIDADE")).ComoInteiro();
    TConsulta naTabela(conexao, QStringLiteral("select count(*) from CIDADE where CODIGO = :C"));
    naTabela.Param(QStringLiteral("C")) = atual;
    naTabela.Abrir();
    // A code of a city the table does not have, brought by the CNPJ or CEP
    // look-up for this UF, is the best the shop has.
    if (atual >= 1000000 && atual <= 9999999 && atual / 100000 == CodigoIbgeDaUf(uf) && naTabela.Campo(0).ComoInteiro() == 0)
        return {};
    if (atual != 0) Definir(q, "ID_CIDADE", 0);
    // The state can be known even when the city is not, so its code is still brought into line
    // with UF.
    if (const int codUf = CodigoIbgeDaUf(uf); codUf > 0 && q.Campo(QStringLiteral("ID_UF")).ComoInteiro() != codUf)
        Definir(q, "ID_UF", codUf);
    LogAviso(kArea, QStringLiteral("cidade sem o codigo do municipio"), QStringLiteral("%1-%2").arg(cidade, uf));
    return QStringLiteral("A cidade %1 - %2 não está na lista de municípios do IBGE.\n\nConfira o nome da cidade e a UF: "
                          "sem o código do município, as notas e o MDF-e saem recusados.")
        .arg(cidade, uf);
}

// City and state go in before the last call, which reads them back from the record. Fields that
// the service left out are overwritten with empty text.
void RegrasEmpresa::AplicarCnpj(TConsultaCompartilhada& q, TConexao& conexao, const TDadosCnpj& d, QString& aviso) {
    Definir(q, "RAZAO", d.razao.toUpper());
    Definir(q, "FANTASIA", d.fantasia.toUpper());
    Definir(q, "ENDERECO", d.logradouro.toUpper());
    Definir(q, "NUMERO", d.numero.toUpper());
    Definir(q, "BAIRRO", d.bairro.toUpper());
    Definir(q, "CIDADE", d.cidade.toUpper());
    Definir(q, "UF", d.uf.toUpper());
    QString cep = d.cep;
    cep.remove(QRegularExpression(QStringLiteral("\\D")));
    Definir(q, "CEP", cep);
    Definir(q, "EMAIL", d.email.toUpper());
    ResolverCidadeDaConsulta(q, conexao, d.codigoIbge, aviso);
}

// Needs no database: the service's code is taken as it comes. Without a readable code ID_CIDADE
// keeps its value, and ID_UF is not touched here.
void RegrasEmpresa::AplicarCep(TConsultaCompartilhada& q, const TEnderecoCep& e) {
    // "Rua" and "das Flores" become "RUA DAS FLORES"; without a type there is no leading blank.
    const QString rua = (e.tipoLogradouro.isEmpty() ? QString() : e.tipoLogradouro + QLatin1Char(' ')) + e.logradouro;
    Definir(q, "ENDERECO", rua.toUpper());
    Definir(q, "BAIRRO", e.bairro.toUpper());
    Definir(q, "CIDADE", e.cidade.toUpper());
    Definir(q, "UF", e.uf.toUpper());
    bool ok = false;
    const int ibge = e.codigoIbge.toInt(&ok);
    if (ok) Definir(q, "ID_CIDADE", ibge);
}
