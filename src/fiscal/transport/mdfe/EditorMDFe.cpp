#include "fiscal/transport/mdfe/EditorMDFe.h"

#include "core/log/Log.h"
#include "fiscal/transport/mdfe/DocumentoMDFe.h"
#include "fiscal/transport/mdfe/NumeracaoMDFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/ChaveAcesso.h"

#include <QHash>
#include <QRegularExpression>

namespace {
const QStringList kUFs = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                          "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

QString T(const TConsulta& q, const char* c) {
    const TCampo& f = q.Campo(QString::fromLatin1(c));
    return f.EhNulo() ? QString() : f.ComoTexto().trimmed();
}
int I(const TConsulta& q, const char* c) { return T(q, c).toInt(); }
Decimal D(const TConsulta& q, const char* c) {
    const TCampo& f = q.Campo(QString::fromLatin1(c));
    return f.EhNulo() ? Decimal() : f.ComoDecimal();
}

void Exigir(bool ok, const QString& mensagem) {
    if (!ok) throw Excecao(mensagem);
}
bool SoDigitos(const QString& s) { return !s.contains(QRegularExpression(QStringLiteral("[^0-9]"))); }
void ValorValido(const Decimal& v, const QString& campo) {
    Exigir(!(v < Decimal()), QStringLiteral("%1 não pode ser negativo.").arg(campo));
    Exigir(v < *Decimal::Ler(QStringLiteral("1000000000000")), QStringLiteral("%1 é grande demais.").arg(campo));
}

void Executar(TConexao& c, const QString& sql, const std::function<void(TConsulta&)>& p) {
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta q(c, sql, &tr);
        p(q);
        q.Executar();
    });
}

// An insert ending in "returning CODIGO": the new row's code.
int Inserir(TConexao& c, const QString& sql, const std::function<void(TConsulta&)>& p) {
    int codigo = 0;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta q(c, sql + QStringLiteral(" returning CODIGO"), &tr);
        p(q);
        q.Executar();
        codigo = q.Campo(0).ComoInteiro();
    });
    return codigo;
}

void ExigirAberto(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select SITUACAO from MDFE_MASTER where CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    Exigir(!q.Vazia(), QStringLiteral("O MDF-e %1 não foi encontrado.").arg(codigo));
    Exigir(T(q, "SITUACAO").toUpper() == QLatin1String("A"), QStringLiteral("Só um MDF-e ABERTO pode ser alterado."));
}

void ConferirCabecalho(const TCabecalhoMDFe& m) {
    for (const QString& uf : {m.UFInicio, m.UFFim})
        Exigir(uf.isEmpty() || kUFs.contains(uf.trimmed().toUpper()), QStringLiteral("UF inválida: \"%1\".").arg(uf));
    Exigir(m.TipoMDFe == QLatin1String("NFE") || m.TipoMDFe == QLatin1String("CTE"), QStringLiteral("O Doc.Origem é NFE ou CTE."));
    Exigir(QStringList({"NENHUM", "TAC", "CTC", "ETC"}).contains(m.Tipo), QStringLiteral("O Tipo é NENHUM, TAC, CTC ou ETC."));
    Exigir(m.UnidadeCarga >= 0 && m.UnidadeCarga <= 5, QStringLiteral("Unidade de carga inválida."));
    Exigir(m.TipoCarga >= 0 && m.TipoCarga <= 10, QStringLiteral("Tipo de carga inválido."));
    Exigir(m.QtdDocumentos >= 0 && m.QtdDocumentos <= 99999, QStringLiteral("Quantidade de documentos inválida."));
    ValorValido(m.ValorCarga, QStringLiteral("O valor da carga"));
    ValorValido(m.QtdCarga, QStringLiteral("A quantidade da carga"));
    Exigir(m.Placa.size() <= 7, QStringLiteral("A placa tem no máximo 7 caracteres."));
    Exigir(m.Produto.size() <= 100, QStringLiteral("O produto predominante tem no máximo 100 caracteres."));
    Exigir(m.CodBarra.size() <= 13 && SoDigitos(m.CodBarra), QStringLiteral("O código de barras tem até 13 dígitos."));
    Exigir(m.Ncm.isEmpty() || (m.Ncm.size() == 8 && SoDigitos(m.Ncm)), QStringLiteral("O NCM tem 8 dígitos."));
    Exigir(m.Transportador >= 0 && m.Motorista >= 0 && m.IdOrigem >= 0 && m.IdDestino >= 0, QStringLiteral("Código inválido."));
    // The layout's limits: infAdFisco 2000 characters, infCpl 5000, codAgPorto 16.
    Exigir(m.InfAdFisco.size() <= 2000, QStringLiteral("As informações do fisco têm no máximo 2000 caracteres."));
    Exigir(m.InfCpl.size() <= 5000, QStringLiteral("As informações do contribuinte têm no máximo 5000 caracteres."));
    Exigir(m.CodAgPg.trimmed().size() <= 16, QStringLiteral("O código do agente de pagamento tem no máximo 16 caracteres."));
    Exigir(m.CategCombVeic >= 0 && m.CategCombVeic <= 12, QStringLiteral("Categoria de combustível inválida."));
    Exigir(m.RespVP >= -1 && m.RespVP <= 1, QStringLiteral("Responsável pelo vale-pedágio inválido."));
    Exigir(!m.DhIniViagem.isValid() || (m.DhIniViagem.date().year() >= 2000 && m.DhIniViagem.date().year() <= 2099),
           QStringLiteral("Data de início da viagem fora do intervalo aceito."));
}

void AtualizarTotais(TConexao& c, TTransacao& tr, int codigo) {
    TConsulta u(c, QStringLiteral("update MDFE_MASTER m set QTD_CTE = (select count(*) from MDFE_DETALHE d where d.FK_MDFE_MASTER = m.CODIGO), "
                                  "VALOR_CARGA = (select coalesce(sum(d.VALOR), 0) from MDFE_DETALHE d where d.FK_MDFE_MASTER = m.CODIGO), "
                                  "QTD_CARGA = (select coalesce(sum(d.PESO), 0) from MDFE_DETALHE d where d.FK_MDFE_MASTER = m.CODIGO) "
                                  "where m.CODIGO = :C"), &tr);
    u.Param("C").ComoInteiro(codigo);
    u.Executar();
}
}  // namespace

namespace EditorMDFe {
namespace {
std::vector<TOpcao> Opcoes(TConexao& c, const QString& sql, const std::function<void(TConsulta&)>& p = {}) {
    TConsulta q(c, sql);
    if (p) p(q);
    q.Abrir();
    std::vector<TOpcao> r;
    for (; !q.Eof(); q.Proximo()) r.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).EhNulo() ? QString() : q.Campo(1).ComoTexto().trimmed()});
    return r;
}
}  // namespace

std::vector<TOpcao> Transportadoras(TConexao& c) {
    return Opcoes(c, QStringLiteral("select CODIGO, NOME from TRANSPORTADORA order by NOME, CODIGO"));
}
std::vector<TOpcao> Motoristas(TConexao& c, int transportador) {
    return Opcoes(c, QStringLiteral("select CODIGO, NOME from TRANSPORTADORA_MOTORISTA where FK_TRANSPORTADORA = :T order by NOME, CODIGO"),
                  [&](TConsulta& q) { q.Param("T").ComoInteiro(transportador); });
}
QStringList Placas(TConexao& c) {
    TConsulta q(c, QStringLiteral("select PLACA from VEICULOS_CAVALO order by PLACA"));
    q.Abrir();
    QStringList r;
    for (; !q.Eof(); q.Proximo()) r << q.Campo(0).ComoTexto().trimmed();
    return r;
}
std::vector<TOpcao> Cidades(TConexao& c, const QString& uf) {
    return Opcoes(c, QStringLiteral("select CODIGO, DESCRICAO from CIDADE where UF = :U order by DESCRICAO"),
                  [&](TConsulta& q) { q.Param("U").ComoTexto(uf.trimmed().toUpper()); });
}
std::vector<TOpcao> Destinatarios(TConexao& c) {
    return Opcoes(c, QStringLiteral("select CODIGO, NOME from CTE_DESTINATARIO order by NOME, CODIGO"));
}
QString FantasiaDaEmpresa(TConexao& c, int empresa) {
    TConsulta q(c, QStringLiteral("select coalesce(nullif(trim(FANTASIA), ''), RAZAO) from EMPRESA where CODIGO = :E"));
    q.Param("E").ComoInteiro(empresa);
    q.Abrir();
    return q.Vazia() || q.Campo(0).EhNulo() ? QString() : q.Campo(0).ComoTexto().trimmed();
}
std::vector<TOpcao> Empresas(TConexao& c) { return Opcoes(c, QStringLiteral("select CODIGO, RAZAO from EMPRESA order by RAZAO, CODIGO")); }
QString TextoSituacao(const QString& s) {
    static const QHash<QString, QString> t = {{"A", "ABERTO"}, {"T", "TRANSMITIDO"}, {"O", "CONTINGÊNCIA"},
                                              {"D", "DUPLICIDADE"}, {"C", "CANCELADO"}, {"E", "ENCERRADO"}};
    return t.value(s.trimmed().toUpper());
}

TCabecalhoMDFe Ler(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select * from MDFE_MASTER where CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    Exigir(!q.Vazia(), QStringLiteral("O MDF-e %1 não foi encontrado.").arg(codigo));
    TCabecalhoMDFe m;
    m.Codigo = codigo;
    m.Numero = I(q, "NUMERO_MDFE");
    m.Empresa = I(q, "FK_EMPRESA");
    m.Situacao = T(q, "SITUACAO").toUpper();
    m.Transportador = I(q, "FK_TRANSPORTADOR");
    m.Motorista = I(q, "FK_MOTORISTA");
    m.IdOrigem = I(q, "ID_ORIGEM");
    m.IdDestino = I(q, "ID_DESTINO");
    m.Placa = T(q, "PLACA");
    m.UFInicio = T(q, "UF_INICIO");
    m.UFFim = T(q, "UF_FIM");
    m.TipoMDFe = T(q, "TIPO_MDFE").toUpper();
    m.Tipo = T(q, "TIPO").toUpper();
    m.Produto = T(q, "PRODUTO_PREDOMINANTE");
    m.CodBarra = T(q, "COD_BARRA");
    m.Ncm = T(q, "NCM");
    m.InfCpl = T(q, "INFCPL");
    m.InfAdFisco = T(q, "INFADFISCO");
    m.CnpjResponsavel = T(q, "CNPJ_RESPONSAVEL");
    m.CargaPropria = T(q, "CARGA_PROPRIA").toUpper() == QLatin1String("S");
    m.UnidadeCarga = I(q, "UNIDADE_CARGA");
    m.TipoCarga = I(q, "TIPO_CARGA");
    m.QtdDocumentos = I(q, "QTD_CTE");
    m.QtdCarga = D(q, "QTD_CARGA");
    m.ValorCarga = D(q, "VALOR_CARGA");
    m.CodAgPg = T(q, "COD_AG_PG");
    if (!q.Campo(QStringLiteral("DH_INI_VIAGEM")).EhNulo()) m.DhIniViagem = q.Campo(QStringLiteral("DH_INI_VIAGEM")).ComoDataHora();
    m.CategCombVeic = I(q, "CATEG_COMB_VEIC");
    m.RespVP = q.Campo(QStringLiteral("RESP_VP")).EhNulo() ? -1 : I(q, "RESP_VP");
    m.CanalVerde = T(q, "IND_CANAL_VERDE").toUpper() == QLatin1String("S");
    m.CarregaPosterior = T(q, "IND_CARREGA_POSTERIOR").toUpper() == QLatin1String("S");
    m.AltoDesempenho = T(q, "IND_ALTO_DESEMP").toUpper() == QLatin1String("S");
    return m;
}

std::vector<TDocumentoMDFe> Documentos(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select i.CODIGO, i.NUMERO, i.CHAVE, i.FK_DESTINATARIO, d.NOME, i.VALOR, i.PESO from MDFE_DETALHE i "
                                  "left join CTE_DESTINATARIO d on d.CODIGO = i.FK_DESTINATARIO where i.FK_MDFE_MASTER = :C order by i.CODIGO"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    std::vector<TDocumentoMDFe> r;
    for (; !q.Eof(); q.Proximo())
        r.push_back({I(q, "CODIGO"), I(q, "NUMERO"), I(q, "FK_DESTINATARIO"), T(q, "CHAVE"), T(q, "NOME"), D(q, "VALOR"), D(q, "PESO")});
    return r;
}

QStringList Percurso(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select UF from MDFE_PERCURSO where FK_MDFE_MASTER = :C order by CODIGO"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    QStringList r;
    for (; !q.Eof(); q.Proximo()) r << T(q, "UF");
    return r;
}

QString Gravar(TConexao& c, const TCabecalhoMDFe& m) {
    ConferirCabecalho(m);
    ExigirAberto(c, m.Codigo);
    TNumeracaoMDFe::ConferirNumero(c, m.Empresa, m.Numero, m.Codigo);
    Executar(c, QStringLiteral("update MDFE_MASTER set NUMERO_MDFE = :N, FK_TRANSPORTADOR = :TR, FK_MOTORISTA = :MO, ID_ORIGEM = :OR, "
                               "ID_DESTINO = :DE, PLACA = :PL, UF_INICIO = :UI, UF_FIM = :UF, TIPO_MDFE = :TM, TIPO = :TI, "
                               "PRODUTO_PREDOMINANTE = :PR, COD_BARRA = :CB, NCM = :NCM, INFCPL = :IC, INFADFISCO = :IF, "
                               "CNPJ_RESPONSAVEL = :CR, CARGA_PROPRIA = :CP, UNIDADE_CARGA = :UN, TIPO_CARGA = :TC, QTD_CTE = :Q, "
                               "QTD_CARGA = :QC, VALOR_CARGA = :VC, COD_AG_PG = :AG, DH_INI_VIAGEM = :DH, CATEG_COMB_VEIC = :CAT, "
                               "RESP_VP = :VP, IND_CANAL_VERDE = :CV, IND_CARREGA_POSTERIOR = :POS, IND_ALTO_DESEMP = :AD where CODIGO = :C"),
             [&](TConsulta& q) {
                 q.Param("N").ComoInteiro(m.Numero);
                 q.Param("TR").ComoInteiro(m.Transportador);
                 if (m.Motorista > 0) q.Param("MO").ComoInteiro(m.Motorista); else q.Param("MO").Nulo();
                 q.Param("OR").ComoInteiro(m.IdOrigem);
                 q.Param("DE").ComoInteiro(m.IdDestino);
                 q.Param("PL").ComoTexto(m.Placa.trimmed().toUpper());
                 q.Param("UI").ComoTexto(m.UFInicio.trimmed().toUpper());
                 q.Param("UF").ComoTexto(m.UFFim.trimmed().toUpper());
                 q.Param("TM").ComoTexto(m.TipoMDFe);
                 q.Param("TI").ComoTexto(m.Tipo);
                 q.Param("PR").ComoTexto(m.Produto.trimmed());
                 q.Param("CB").ComoTexto(m.CodBarra.trimmed());
                 q.Param("NCM").ComoTexto(m.Ncm.trimmed());
                 q.Param("IC").ComoTexto(m.InfCpl);
                 q.Param("IF").ComoTexto(m.InfAdFisco);
                 q.Param("CR").ComoTexto(LimparDocumento(m.CnpjResponsavel).left(20));
                 q.Param("CP").ComoTexto(m.CargaPropria ? QStringLiteral("S") : QStringLiteral("N"));
                 q.Param("UN").ComoTexto(QString::number(m.UnidadeCarga));
                 q.Param("TC").ComoInteiro(m.TipoCarga);
                 q.Param("Q").ComoInteiro(m.QtdDocumentos);
                 q.Param("QC").ComoDecimal(m.QtdCarga);
                 q.Param("VC").ComoDecimal(m.ValorCarga);
                 const auto sn = [](bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); };
                 if (m.CodAgPg.trimmed().isEmpty()) q.Param("AG").Nulo(); else q.Param("AG").ComoTexto(m.CodAgPg.trimmed());
                 if (m.DhIniViagem.isValid()) q.Param("DH").ComoDataHora(m.DhIniViagem); else q.Param("DH").Nulo();
                 if (m.CategCombVeic > 0) q.Param("CAT").ComoInteiro(m.CategCombVeic); else q.Param("CAT").Nulo();
                 if (m.RespVP >= 0) q.Param("VP").ComoInteiro(m.RespVP); else q.Param("VP").Nulo();
                 q.Param("CV").ComoTexto(sn(m.CanalVerde));
                 q.Param("POS").ComoTexto(sn(m.CarregaPosterior));
                 q.Param("AD").ComoTexto(sn(m.AltoDesempenho));
                 q.Param("C").ComoInteiro(m.Codigo);
             });
    if (Documentos(c, m.Codigo).empty()) return QStringLiteral("Informe os itens da NF-e");
    if (m.Placa.trimmed().isEmpty()) return QStringLiteral("Informe a Placa");
    if (m.UFInicio.trimmed().isEmpty()) return QStringLiteral("Informe a UF de Origem!");
    if (m.UFFim.trimmed().isEmpty()) return QStringLiteral("Informe a UF de Destino!");
    if (m.Produto.trimmed().isEmpty()) return QStringLiteral("Informe o Produto Predominante");
    return {};
}

namespace {
// The key and amounts of a document row, refused before anything is read.
QString ConferirDocumento(const QString& chaveDada, const Decimal& valor, const Decimal& peso) {
    const QString chave = chaveDada.trimmed();
    Exigir(ChaveAcesso::Valida(chave), QStringLiteral("A chave de acesso tem 44 dígitos com o dígito verificador certo."));
    Exigir(chave.mid(20, 2) == QLatin1String("55") || chave.mid(20, 2) == QLatin1String("57"),
           QStringLiteral("A chave não é de uma NF-e (modelo 55) nem de um CT-e (modelo 57)."));
    ValorValido(valor, QStringLiteral("O valor"));
    ValorValido(peso, QStringLiteral("O peso"));
    return chave;
}
void ExigirChaveNova(TConexao& c, TTransacao& tr, int codigo, const QString& chave, int documento) {
    TConsulta e(c, QStringLiteral("select count(*) from MDFE_DETALHE where FK_MDFE_MASTER = :C and CHAVE = :K and CODIGO <> :D"), &tr);
    e.Param("C").ComoInteiro(codigo);
    e.Param("K").ComoTexto(chave);
    e.Param("D").ComoInteiro(documento);
    e.Abrir();
    Exigir(e.Campo(0).ComoInteiro() == 0, QStringLiteral("Esta chave já está no manifesto."));
}
// Two computers adding one key at once both pass the check: the unique index keeps the second out.
void ComChaveUnica(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        if (ConflitoOuDuplicada(e)) throw Excecao(QStringLiteral("Esta chave já está no manifesto."));
        throw;
    }
}
}  // namespace

int AdicionarDocumento(TConexao& c, int codigo, const QString& chaveDada, int destinatario, const Decimal& valor, const Decimal& peso) {
    const QString chave = ConferirDocumento(chaveDada, valor, peso);
    Exigir(destinatario >= 0, QStringLiteral("Código inválido."));
    ExigirAberto(c, codigo);
    int id = 0;
    ComChaveUnica([&] {
        EmTransacaoPropria(c, [&](TTransacao& tr) {
            ExigirChaveNova(c, tr, codigo, chave, 0);
            TConsulta i(c, QStringLiteral("insert into MDFE_DETALHE (CODIGO, FK_MDFE_MASTER, CHAVE, NUMERO, FK_DESTINATARIO, VALOR, PESO, "
                                          "FK_EMPRESA) select GEN_ID(GEN_MDFE_DETALHE_ID, 1), CODIGO, :K, :N, :D, :V, :P, FK_EMPRESA "
                                          "from MDFE_MASTER where CODIGO = :C returning CODIGO"), &tr);
            i.Param("K").ComoTexto(chave);
            i.Param("N").ComoInteiro(chave.mid(25, 9).toInt());
            if (destinatario > 0) i.Param("D").ComoInteiro(destinatario); else i.Param("D").Nulo();
            i.Param("V").ComoDecimal(valor);
            i.Param("P").ComoDecimal(peso);
            i.Param("C").ComoInteiro(codigo);
            i.Executar();
            id = i.Campo(0).ComoInteiro();
            AtualizarTotais(c, tr, codigo);
        });
    });
    return id;
}

void AlterarDocumento(TConexao& c, int codigo, const TDocumentoMDFe& d) {
    const QString chave = ConferirDocumento(d.Chave, d.Valor, d.Peso);
    Exigir(d.Destinatario >= 0, QStringLiteral("Código inválido."));
    ExigirAberto(c, codigo);
    ComChaveUnica([&] {
        EmTransacaoPropria(c, [&](TTransacao& tr) {
            ExigirChaveNova(c, tr, codigo, chave, d.Codigo);
            TConsulta u(c, QStringLiteral("update MDFE_DETALHE set CHAVE = :K, NUMERO = :N, FK_DESTINATARIO = :D, VALOR = :V, PESO = :P "
                                          "where CODIGO = :X and FK_MDFE_MASTER = :C"), &tr);
            u.Param("K").ComoTexto(chave);
            u.Param("N").ComoInteiro(chave.mid(25, 9).toInt());
            if (d.Destinatario > 0) u.Param("D").ComoInteiro(d.Destinatario); else u.Param("D").Nulo();
            u.Param("V").ComoDecimal(d.Valor);
            u.Param("P").ComoDecimal(d.Peso);
            u.Param("X").ComoInteiro(d.Codigo);
            u.Param("C").ComoInteiro(codigo);
            u.Executar();
            Exigir(u.RegistrosAfetados() == 1, QStringLiteral("O documento não é deste manifesto."));
            AtualizarTotais(c, tr, codigo);
        });
    });
}

void RemoverDocumento(TConexao& c, int codigo, int documento) {
    ExigirAberto(c, codigo);
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta d(c, QStringLiteral("delete from MDFE_DETALHE where CODIGO = :D and FK_MDFE_MASTER = :C"), &tr);
        d.Param("D").ComoInteiro(documento);
        d.Param("C").ComoInteiro(codigo);
        d.Executar();
        AtualizarTotais(c, tr, codigo);
    });
}

bool PercursoPedeCabecalho(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select coalesce(FK_TRANSPORTADOR, 0), coalesce(trim(UF_FIM), '') from MDFE_MASTER where CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    return q.Vazia() || q.Campo(0).ComoInteiro() <= 0 || q.Campo(1).ComoTexto().isEmpty();
}

QString MensagemPercursoSemCabecalho() {
    return QStringLiteral("Antes do percurso, informe a Transportadora e o Destino Final do Carregamento, ou importe os documentos pelo "
                          "F5.\r\n\r\nO percurso é gravado junto com o manifesto, e este manifesto ainda não tem esses dois dados para ser "
                          "gravado.");
}

void AdicionarPercurso(TConexao& c, int codigo, const QString& ufDada) {
    const QString uf = ufDada.trimmed().toUpper();
    Exigir(kUFs.contains(uf), QStringLiteral("UF inválida: \"%1\".").arg(ufDada));
    ExigirAberto(c, codigo);
    Exigir(!PercursoPedeCabecalho(c, codigo), MensagemPercursoSemCabecalho());
    Executar(c, QStringLiteral("insert into MDFE_PERCURSO (CODIGO, FK_MDFE_MASTER, UF) values (GEN_ID(GEN_MDFE_PERCURSO_ID, 1), :C, :U)"),
             [&](TConsulta& q) {
                 q.Param("C").ComoInteiro(codigo);
                 q.Param("U").ComoTexto(uf);
             });
}

void RemoverPercurso(TConexao& c, int codigo, int posicao) {
    ExigirAberto(c, codigo);
    Executar(c, QStringLiteral("delete from MDFE_PERCURSO where CODIGO = (select CODIGO from MDFE_PERCURSO where FK_MDFE_MASTER = :C "
                               "order by CODIGO rows :P to :P)"),
             [&](TConsulta& q) {
                 q.Param("C").ComoInteiro(codigo);
                 q.Param("P").ComoInteiro(posicao + 1);
             });
}

std::vector<TOpcao> LinhasDoPercurso(TConexao& c, int codigo) {
    return Opcoes(c, QStringLiteral("select CODIGO, UF from MDFE_PERCURSO where FK_MDFE_MASTER = :C order by CODIGO"),
                  [&](TConsulta& q) { q.Param("C").ComoInteiro(codigo); });
}

void AlterarPercurso(TConexao& c, int codigo, int percurso, const QString& ufDada) {
    const QString uf = ufDada.trimmed().toUpper();
    Exigir(kUFs.contains(uf), QStringLiteral("UF inválida: \"%1\".").arg(ufDada));
    ExigirAberto(c, codigo);
    Executar(c, QStringLiteral("update MDFE_PERCURSO set UF = :U where CODIGO = :P and FK_MDFE_MASTER = :C"), [&](TConsulta& q) {
        q.Param("U").ComoTexto(uf);
        q.Param("P").ComoInteiro(percurso);
        q.Param("C").ComoInteiro(codigo);
    });
}

namespace {
// A CIOT (12 digits) and the CPF or CNPJ of its contracting party, as stored; refused in Portuguese.
std::pair<QString, QString> ConferirCIOT(const QString& ciot, const QString& cnpjCpf) {
    const QString doc = LimparDocumento(cnpjCpf);
    Exigir(ciot.trimmed().size() == 12 && SoDigitos(ciot.trimmed()), QStringLiteral("O CIOT tem 12 dígitos."));
    Exigir((doc.size() == 11 || doc.size() == 14) && SoDigitos(doc), QStringLiteral("Informe o CPF (11 dígitos) ou o CNPJ (14 dígitos) do CIOT."));
    return {ciot.trimmed(), doc};
}
QString ConferirLacre(const QString& numero, int tipo) {
    Exigir(!numero.trimmed().isEmpty() && numero.trimmed().size() <= 20, QStringLiteral("O lacre tem de 1 a 20 caracteres."));
    Exigir(tipo >= 0 && tipo <= 2, QStringLiteral("O tipo do lacre é Rodoviário, Unidade Transp. ou Unidade Carga."));
    return numero.trimmed();
}
// One stored row of a manifest's complement changed: `sql` names :X (the row) and :C (the manifest).
void AlterarDoManifesto(TConexao& c, int codigo, const QString& sql, const std::function<void(TConsulta&)>& p) {
    ExigirAberto(c, codigo);
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta u(c, sql, &tr);
        p(u);
        u.Param("C").ComoInteiro(codigo);
        u.Executar();
        Exigir(u.RegistrosAfetados() == 1, QStringLiteral("A linha não é deste manifesto."));
    });
}
}  // namespace

int AdicionarCIOT(TConexao& c, int codigo, const QString& ciotDado, const QString& cnpjCpf) {
    const auto [ciot, doc] = ConferirCIOT(ciotDado, cnpjCpf);
    ExigirAberto(c, codigo);
    return Inserir(c, QStringLiteral("insert into MDFE_CIOT (CODIGO, FK_MDFE_MASTER, CIOT, CNPJCPF) values (GEN_ID(GEN_MDFE_CIOT, 1), :C, :I, :D)"),
             [&](TConsulta& q) {
                 q.Param("C").ComoInteiro(codigo);
                 q.Param("I").ComoTexto(ciot);
                 q.Param("D").ComoTexto(doc);
             });
}

void AlterarCIOT(TConexao& c, int codigo, int linha, const QString& ciotDado, const QString& cnpjCpf) {
    const auto [ciot, doc] = ConferirCIOT(ciotDado, cnpjCpf);
    AlterarDoManifesto(c, codigo, QStringLiteral("update MDFE_CIOT set CIOT = :I, CNPJCPF = :D where CODIGO = :X and FK_MDFE_MASTER = :C"),
                       [&](TConsulta& q) {
                           q.Param("I").ComoTexto(ciot);
                           q.Param("D").ComoTexto(doc);
                           q.Param("X").ComoInteiro(linha);
                       });
}

int AdicionarLacre(TConexao& c, int codigo, const QString& numeroDado, int tipo) {
    const QString numero = ConferirLacre(numeroDado, tipo);
    ExigirAberto(c, codigo);
    return Inserir(c, QStringLiteral("insert into MDFE_LACRES (CODIGO, FK_MDFE_MASTER, TIPO, N_LACRE) values (GEN_ID(GEN_MDFE_LACRES, 1), :C, :T, :N)"),
             [&](TConsulta& q) {
                 q.Param("C").ComoInteiro(codigo);
                 q.Param("T").ComoInteiro(tipo);
                 q.Param("N").ComoTexto(numero);
             });
}

void AlterarLacre(TConexao& c, int codigo, int linha, const QString& numeroDado, int tipo) {
    const QString numero = ConferirLacre(numeroDado, tipo);
    AlterarDoManifesto(c, codigo, QStringLiteral("update MDFE_LACRES set TIPO = :T, N_LACRE = :N where CODIGO = :X and FK_MDFE_MASTER = :C"),
                       [&](TConsulta& q) {
                           q.Param("T").ComoInteiro(tipo);
                           q.Param("N").ComoTexto(numero);
                           q.Param("X").ComoInteiro(linha);
                       });
}

namespace {
// The manifest a payment belongs to, which must be open.
void ExigirPagamentoAberto(TConexao& c, int pagamento) {
    TConsulta q(c, QStringLiteral("select FK_MDFE_MASTER from MDFE_PAGTO where CODIGO = :P"));
    q.Param("P").ComoInteiro(pagamento);
    q.Abrir();
    Exigir(!q.Vazia(), QStringLiteral("Selecione um pagamento primeiro."));
    ExigirAberto(c, q.Campo(0).ComoInteiro());
}
// The payment a component or bank row (`linha` of `tabela`) hangs on, which must be of an open manifest; 0 when the row
// is gone.
int PagamentoAbertoDaLinha(TConexao& c, const char* tabela, int linha) {
    TConsulta q(c, QStringLiteral("select FK_MDFE_PAGTO from %1 where CODIGO = :K").arg(QLatin1String(tabela)));
    q.Param("K").ComoInteiro(linha);
    q.Abrir();
    if (q.Vazia()) return 0;
    const int pagamento = q.Campo(0).ComoInteiro();
    ExigirPagamentoAberto(c, pagamento);
    return pagamento;
}
// The payer's document, cleaned.
QString ConferirPagamento(const TPagamentoMDFe& p) {
    const QString doc = LimparDocumento(p.CpfCnpj);
    Exigir((doc.size() == 11 || doc.size() == 14) && SoDigitos(doc), QStringLiteral("Informe o CPF ou o CNPJ do responsável pelo pagamento."));
    Exigir(p.IndPag == 0 || p.IndPag == 1, QStringLiteral("A forma de pagamento é A Vista ou A Prazo."));
    ValorValido(p.ValorContrato, QStringLiteral("O valor do contrato"));
    Exigir(p.Nome.simplified().size() <= 60, QStringLiteral("O nome do responsável tem no máximo 60 caracteres."));
    return doc;
}
// The IPEF's CNPJ, cleaned.
QString ConferirBanco(const QString& banco, const QString& agencia, const QString& pix, const QString& cnpjIpef) {
    const QString ipef = LimparDocumento(cnpjIpef);
    Exigir(!pix.trimmed().isEmpty() || !ipef.isEmpty() || (!banco.trimmed().isEmpty() && !agencia.trimmed().isEmpty()),
           QStringLiteral("Informe o banco e a agência, a chave PIX ou o CNPJ da IPEF."));
    Exigir(banco.trimmed().size() <= 5 && agencia.trimmed().size() <= 10 && pix.trimmed().size() <= 60,
           QStringLiteral("Banco, agência ou PIX longos demais."));
    Exigir(ipef.isEmpty() || (ipef.size() == 14 && SoDigitos(ipef)), QStringLiteral("O CNPJ da IPEF tem 14 dígitos."));
    return ipef;
}
// The bank row's fields, as :B :A :X :I.
void ParametrosDoBanco(TConsulta& q, const QString& banco, const QString& agencia, const QString& pix, const QString& ipef) {
    if (ipef.isEmpty()) q.Param("I").Nulo(); else q.Param("I").ComoTexto(ipef);
    q.Param("B").ComoTexto(banco.trimmed());
    q.Param("A").ComoTexto(agencia.trimmed());
    if (pix.trimmed().isEmpty()) q.Param("X").Nulo(); else q.Param("X").ComoTexto(pix.trimmed());
}
void ConferirComponente(const TComponentePagto& k) {
    Exigir(k.Tipo >= 0 && k.Tipo <= 4, QStringLiteral("Tipo de componente inválido: use 01, 02, 03, 04 ou 99."));
    ValorValido(k.Valor, QStringLiteral("O valor do componente"));
    Exigir(k.Descricao.trimmed().size() <= 60, QStringLiteral("A descrição do componente tem no máximo 60 caracteres."));
}
int InserirComponente(TConexao& c, TTransacao& tr, int pagamento, const TComponentePagto& k) {
    TConsulta ck(c, QStringLiteral("insert into MDFE_PAGTO_COMP (CODIGO, FK_MDFE_PAGTO, TP_COMP, V_COMP, X_COMP) values "
                                   "(GEN_ID(GEN_MDFE_PAGTO_COMP, 1), :P, :T, :V, :X) returning CODIGO"), &tr);
    ck.Param("P").ComoInteiro(pagamento);
    ck.Param("T").ComoInteiro(k.Tipo);
    ck.Param("V").ComoDecimal(k.Valor);
    ck.Param("X").ComoTexto(k.Descricao.simplified().left(60));
    ck.Executar();
    return ck.Campo(0).ComoInteiro();
}
}  // namespace

int AdicionarComponente(TConexao& c, int pagamento, const TComponentePagto& k) {
    ConferirComponente(k);
    ExigirPagamentoAberto(c, pagamento);
    int id = 0;
    EmTransacaoPropria(c, [&](TTransacao& tr) { id = InserirComponente(c, tr, pagamento, k); });
    return id;
}

void RemoverComponente(TConexao& c, int componente) {
    if (PagamentoAbertoDaLinha(c, "MDFE_PAGTO_COMP", componente) == 0) return;
    Executar(c, QStringLiteral("delete from MDFE_PAGTO_COMP where CODIGO = :K"), [&](TConsulta& d) { d.Param("K").ComoInteiro(componente); });
}

void RemoverBanco(TConexao& c, int banco) {
    if (PagamentoAbertoDaLinha(c, "MDFE_PAGTO_BANCO", banco) == 0) return;
    Executar(c, QStringLiteral("delete from MDFE_PAGTO_BANCO where CODIGO = :K"), [&](TConsulta& d) { d.Param("K").ComoInteiro(banco); });
}

int AdicionarPagamento(TConexao& c, int codigo, const TPagamentoMDFe& p) {
    const QString doc = ConferirPagamento(p);
    Exigir(!p.Componentes.empty(), QStringLiteral("Informe ao menos um componente do pagamento."));
    for (const TComponentePagto& k : p.Componentes) ConferirComponente(k);
    ExigirAberto(c, codigo);
    int id = 0;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta i(c, QStringLiteral("insert into MDFE_PAGTO (CODIGO, FK_MDFE_MASTER, X_NOME, CPF_CNPJ, V_CONTRATO, IND_PAG, IND_ALTO_DESEMP, "
                                      "IND_ANTECIPA_ADIANT) values (GEN_ID(GEN_MDFE_PAGTO, 1), :C, :N, :D, :V, :I, :AD, :AN) returning CODIGO"), &tr);
        i.Param("C").ComoInteiro(codigo);
        i.Param("N").ComoTexto(p.Nome.simplified().left(60));
        i.Param("D").ComoTexto(doc);
        i.Param("V").ComoDecimal(p.ValorContrato);
        i.Param("I").ComoInteiro(p.IndPag);
        i.Param("AD").ComoTexto(p.AltoDesempenho ? QStringLiteral("S") : QStringLiteral("N"));
        i.Param("AN").ComoTexto(p.Antecipa ? QStringLiteral("S") : QStringLiteral("N"));
        i.Executar();
        id = i.Campo(0).ComoInteiro();
        for (const TComponentePagto& k : p.Componentes) InserirComponente(c, tr, id, k);
    });
    return id;
}

int AdicionarBanco(TConexao& c, int pagamento, const QString& banco, const QString& agencia, const QString& pix, const QString& cnpjIpef) {
    const QString ipef = ConferirBanco(banco, agencia, pix, cnpjIpef);
    ExigirPagamentoAberto(c, pagamento);
    int id = 0;
    try {
        EmTransacaoPropria(c, [&](TTransacao& tr) {
            TConsulta e(c, QStringLiteral("select count(*) from MDFE_PAGTO_BANCO where FK_MDFE_PAGTO = :P"), &tr);
            e.Param("P").ComoInteiro(pagamento);
            e.Abrir();
            Exigir(e.Campo(0).ComoInteiro() == 0, QStringLiteral("Ja existe registro bancario para este pagamento."));
            TConsulta i(c, QStringLiteral("insert into MDFE_PAGTO_BANCO (CODIGO, FK_MDFE_PAGTO, COD_BANCO, COD_AGENCIA, PIX, CNPJ_IPEF) values "
                                          "(GEN_ID(GEN_MDFE_PAGTO_BANCO, 1), :P, :B, :A, :X, :I) returning CODIGO"), &tr);
            i.Param("P").ComoInteiro(pagamento);
            ParametrosDoBanco(i, banco, agencia, pix, ipef);
            i.Executar();
            id = i.Campo(0).ComoInteiro();
        });
        return id;
    } catch (const std::exception& e) {
        // Another computer added this payment's bank first: the unique index refused the second.
        if (ConflitoOuDuplicada(e))
            throw Excecao(QStringLiteral("Ja existe registro bancario para este pagamento."));
        throw;
    }
}

void AlterarPagamento(TConexao& c, int pagamento, const TPagamentoMDFe& p) {
    const QString doc = ConferirPagamento(p);
    ExigirPagamentoAberto(c, pagamento);
    Executar(c, QStringLiteral("update MDFE_PAGTO set X_NOME = :N, CPF_CNPJ = :D, V_CONTRATO = :V, IND_PAG = :I, IND_ALTO_DESEMP = :AD, "
                               "IND_ANTECIPA_ADIANT = :AN where CODIGO = :P"),
             [&](TConsulta& u) {
                 u.Param("N").ComoTexto(p.Nome.simplified().left(60));
                 u.Param("D").ComoTexto(doc);
                 u.Param("V").ComoDecimal(p.ValorContrato);
                 u.Param("I").ComoInteiro(p.IndPag);
                 u.Param("AD").ComoTexto(p.AltoDesempenho ? QStringLiteral("S") : QStringLiteral("N"));
                 u.Param("AN").ComoTexto(p.Antecipa ? QStringLiteral("S") : QStringLiteral("N"));
                 u.Param("P").ComoInteiro(pagamento);
             });
}

void AlterarComponente(TConexao& c, int componente, const TComponentePagto& k) {
    ConferirComponente(k);
    Exigir(PagamentoAbertoDaLinha(c, "MDFE_PAGTO_COMP", componente) > 0, QStringLiteral("O componente não existe mais."));
    Executar(c, QStringLiteral("update MDFE_PAGTO_COMP set TP_COMP = :T, V_COMP = :V, X_COMP = :X where CODIGO = :K"), [&](TConsulta& u) {
        u.Param("T").ComoInteiro(k.Tipo);
        u.Param("V").ComoDecimal(k.Valor);
        u.Param("X").ComoTexto(k.Descricao.simplified().left(60));
        u.Param("K").ComoInteiro(componente);
    });
}

void AlterarBanco(TConexao& c, int linha, const QString& banco, const QString& agencia, const QString& pix, const QString& cnpjIpef) {
    const QString ipef = ConferirBanco(banco, agencia, pix, cnpjIpef);
    Exigir(PagamentoAbertoDaLinha(c, "MDFE_PAGTO_BANCO", linha) > 0, QStringLiteral("Os dados bancários não existem mais."));
    Executar(c, QStringLiteral("update MDFE_PAGTO_BANCO set COD_BANCO = :B, COD_AGENCIA = :A, PIX = :X, CNPJ_IPEF = :I where CODIGO = :K"),
             [&](TConsulta& u) {
                 ParametrosDoBanco(u, banco, agencia, pix, ipef);
                 u.Param("K").ComoInteiro(linha);
             });
}

void RemoverPagamento(TConexao& c, int pagamento) {
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        for (const char* sql : {"delete from MDFE_PAGTO_COMP where FK_MDFE_PAGTO = :P", "delete from MDFE_PAGTO_BANCO where FK_MDFE_PAGTO = :P",
                                "delete from MDFE_PAGTO where CODIGO = :P"}) {
            TConsulta d(c, QString::fromLatin1(sql), &tr);
            d.Param("P").ComoInteiro(pagamento);
            d.Executar();
        }
    });
}
namespace {
struct TValeConferido {
    QString fornecedor, pagador, compra;
};
TValeConferido ConferirValePedagio(const QString& cnpjFornecedor, const QString& documentoPagador, const QString& numeroCompra,
                                   const Decimal& valor, int tipo) {
    TValeConferido v{LimparDocumento(cnpjFornecedor), LimparDocumento(documentoPagador), numeroCompra.trimmed()};
    Exigir(v.fornecedor.size() == 14 && SoDigitos(v.fornecedor), QStringLiteral("Informe o CNPJ (14 dígitos) da fornecedora do vale-pedágio."));
    Exigir(v.pagador.isEmpty() || ((v.pagador.size() == 11 || v.pagador.size() == 14) && SoDigitos(v.pagador)),
           QStringLiteral("O pagador do vale-pedágio tem CPF (11 dígitos) ou CNPJ (14 dígitos)."));
    Exigir(v.compra.size() <= 20, QStringLiteral("O número da compra do vale-pedágio tem no máximo 20 caracteres."));
    Exigir(tipo >= 1 && tipo <= 4, QStringLiteral("O tipo do vale-pedágio vai de 1 a 4."));
    ValorValido(valor, QStringLiteral("O valor do vale-pedágio"));
    Exigir(!valor.EhZero(), QStringLiteral("Informe o valor do vale-pedágio."));
    return v;
}
void ParametrosDoVale(TConsulta& q, const TValeConferido& v, const Decimal& valor, int tipo) {
    q.Param("F").ComoTexto(v.fornecedor);
    if (v.pagador.isEmpty()) q.Param("P").Nulo(); else q.Param("P").ComoTexto(v.pagador);
    if (v.compra.isEmpty()) q.Param("N").Nulo(); else q.Param("N").ComoTexto(v.compra);
    q.Param("V").ComoDecimal(valor.Arredondado(2));
    q.Param("T").ComoInteiro(tipo);
}
}  // namespace

int AdicionarValePedagio(TConexao& c, int codigo, const QString& cnpjFornecedor, const QString& documentoPagador,
                          const QString& numeroCompra, const Decimal& valor, int tipo) {
    const TValeConferido v = ConferirValePedagio(cnpjFornecedor, documentoPagador, numeroCompra, valor, tipo);
    ExigirAberto(c, codigo);
    return Inserir(c, QStringLiteral("insert into MDFE_VALE_PEDAGIO (CODIGO, FK_MDFE_MASTER, CNPJ_FORN, CNPJ_PG, N_COMPRA, V_VALE_PED, TP_VALE_PED) "
                               "values (GEN_ID(GEN_MDFE_VALE_PEDAGIO, 1), :C, :F, :P, :N, :V, :T)"),
             [&](TConsulta& q) {
                 q.Param("C").ComoInteiro(codigo);
                 ParametrosDoVale(q, v, valor, tipo);
             });
}

void AlterarValePedagio(TConexao& c, int codigo, int linha, const QString& cnpjFornecedor, const QString& documentoPagador,
                        const QString& numeroCompra, const Decimal& valor, int tipo) {
    const TValeConferido v = ConferirValePedagio(cnpjFornecedor, documentoPagador, numeroCompra, valor, tipo);
    AlterarDoManifesto(c, codigo,
                       QStringLiteral("update MDFE_VALE_PEDAGIO set CNPJ_FORN = :F, CNPJ_PG = :P, N_COMPRA = :N, V_VALE_PED = :V, TP_VALE_PED = :T "
                                      "where CODIGO = :X and FK_MDFE_MASTER = :C"),
                       [&](TConsulta& q) {
                           ParametrosDoVale(q, v, valor, tipo);
                           q.Param("X").ComoInteiro(linha);
                       });
}

void DefinirLotacao(TConexao& c, int codigo, const QString& cepOrigem, const QString& cepDestino) {
    DefinirLotacao(c, codigo, TLocalLotacao{{}, cepOrigem, {}}, TLocalLotacao{{}, cepDestino, {}});
}

void DefinirLotacao(TConexao& c, int codigo, const TLocalLotacao& carrega, const TLocalLotacao& descarga) {
    const QString origem = LimparDocumento(carrega.Cep), destino = LimparDocumento(descarga.Cep);
    Exigir(origem.size() == 8 && SoDigitos(origem) && destino.size() == 8 && SoDigitos(destino),
           QStringLiteral("Informe o CEP de carregamento e o de descarregamento da lotação (8 dígitos cada)."));
    for (const TLocalLotacao* l : {&carrega, &descarga}) {
        const QString doc = LimparDocumento(l->Documento);
        Exigir(doc.isEmpty() || ((doc.size() == 11 || doc.size() == 14) && SoDigitos(doc)),
               QStringLiteral("O CPF/CNPJ da lotação tem 11 ou 14 dígitos."));
        Exigir(l->UF.trimmed().isEmpty() || kUFs.contains(l->UF.trimmed().toUpper()), QStringLiteral("UF inválida: \"%1\".").arg(l->UF));
    }
    ExigirAberto(c, codigo);
    Executar(c, QStringLiteral("update or insert into MDFE_LOTACAO (FK_MDFE_MASTER, ORIG_CNPJ_CPF, ORIG_CEP, ORIG_UF, DEST_CNPJ_CPF, DEST_CEP, "
                               "DEST_UF) values (:C, :OD, :O, :OU, :DD, :D, :DU) matching (FK_MDFE_MASTER)"),
             [&](TConsulta& q) {
                 const auto texto = [&](const char* nome, const QString& v) {
                     if (v.isEmpty()) q.Param(QString::fromLatin1(nome)).Nulo(); else q.Param(QString::fromLatin1(nome)).ComoTexto(v);
                 };
                 q.Param("C").ComoInteiro(codigo);
                 q.Param("O").ComoInteiro(origem.toInt());
                 q.Param("D").ComoInteiro(destino.toInt());
                 texto("OD", LimparDocumento(carrega.Documento));
                 texto("DD", LimparDocumento(descarga.Documento));
                 texto("OU", carrega.UF.trimmed().toUpper());
                 texto("DU", descarga.UF.trimmed().toUpper());
             });
}

std::pair<TLocalLotacao, TLocalLotacao> Lotacao(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select ORIG_CNPJ_CPF, ORIG_CEP, ORIG_UF, DEST_CNPJ_CPF, DEST_CEP, DEST_UF from MDFE_LOTACAO where "
                                  "FK_MDFE_MASTER = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) return {};
    const auto t = [&](int i) { return q.Campo(i).EhNulo() ? QString() : q.Campo(i).ComoTexto().trimmed(); };
    const auto cep = [&](int i) { return q.Campo(i).EhNulo() ? QString() : QString::number(q.Campo(i).ComoInteiro()).rightJustified(8, '0'); };
    return {{t(0), cep(1), t(2)}, {t(3), cep(4), t(5)}};
}

std::vector<TLinhaComplemento> LinhasComplemento(TConexao& c, TListaComplemento lista, int codigo) {
    static const char* sql[] = {
        "select CODIGO, CIOT, CNPJCPF from MDFE_CIOT where FK_MDFE_MASTER = :C order by CODIGO",
        "select CODIGO, CNPJ_FORN, CNPJ_PG, N_COMPRA, V_VALE_PED, case TP_VALE_PED when 1 then 'TAG' when 2 then 'Cupom' when 3 then "
        "'Cartão Frete' when 4 then 'Leitura Placa' else 'Nenhum' end from MDFE_VALE_PEDAGIO where FK_MDFE_MASTER = :C order by CODIGO",
        "select CODIGO, case TIPO when 1 then 'Unidade Transp.' when 2 then 'Unidade Carga' else 'Rodoviário' end, N_LACRE from MDFE_LACRES "
        "where FK_MDFE_MASTER = :C order by CODIGO",
        "select CODIGO, X_NOME, CPF_CNPJ, V_CONTRATO, case IND_PAG when 1 then 'A Prazo' else 'A Vista' end, IND_ALTO_DESEMP, "
        "IND_ANTECIPA_ADIANT from MDFE_PAGTO where FK_MDFE_MASTER = :C order by CODIGO",
        "select CODIGO, case TP_COMP when 0 then 'Vale Pedágio' when 1 then 'Impostos' when 2 then 'Despesas' when 3 then 'Frete' else "
        "'Outros' end, V_COMP, X_COMP from MDFE_PAGTO_COMP where FK_MDFE_PAGTO = :C order by CODIGO",
        "select CODIGO, COD_BANCO, COD_AGENCIA, CNPJ_IPEF, PIX from MDFE_PAGTO_BANCO where FK_MDFE_PAGTO = :C order by CODIGO",
    };
    TConsulta q(c, QString::fromUtf8(sql[int(lista)]));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    std::vector<TLinhaComplemento> r;
    for (; !q.Eof(); q.Proximo()) {
        TLinhaComplemento l{q.Campo(0).ComoInteiro(), {}};
        for (int i = 1; i < int(q.NomesDosCampos().size()); ++i) l.Colunas << (q.Campo(i).EhNulo() ? QString() : q.Campo(i).ComoTexto().trimmed());
        r.push_back(l);
    }
    return r;
}

std::vector<TSeguradoraMDFe> Seguradoras(TConexao& c, int codigo) {
    std::vector<TSeguradoraMDFe> r;
    TConsulta q(c, QStringLiteral("select CODIGO, RESPONSAVEL, CNPJ, NOME, APOLICE from MDFE_SEGURADORA where FK_MDFE = :C order by CODIGO"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    for (; !q.Eof(); q.Proximo())
        r.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoTexto().trimmed(),
                     q.Campo(3).ComoTexto().trimmed(), q.Campo(4).ComoTexto().trimmed(), {}});
    for (TSeguradoraMDFe& s : r) {
        TConsulta a(c, QStringLiteral("select CODIGO, AVERBACAO from MDFE_AVERBACAO where FK_MDFE_SEGURADORA = :S order by CODIGO"));
        a.Param("S").ComoInteiro(s.Codigo);
        a.Abrir();
        for (; !a.Eof(); a.Proximo()) s.Averbacoes.push_back({a.Campo(0).ComoInteiro(), a.Campo(1).ComoTexto().trimmed()});
    }
    return r;
}

namespace {
// The insurer as stored (responsible, CNPJ digits, name, policy), or refused in Portuguese.
TSeguradoraMDFe ConferirSeguradora(const QString& responsavel, const QString& cnpj, const QString& nome, const QString& apolice) {
    TSeguradoraMDFe s;
    s.Responsavel = responsavel.trimmed();
    Exigir(s.Responsavel == QLatin1String("Emitente") || s.Responsavel == QLatin1String("Tomador"),
           QStringLiteral("Escolha quem responde pelo seguro: Emitente ou Tomador."));
    s.Cnpj = LimparDocumento(cnpj);
    Exigir(s.Cnpj.size() == 14 && SoDigitos(s.Cnpj), QStringLiteral("Informe o CNPJ (14 dígitos) da seguradora."));
    s.Nome = nome.trimmed();
    Exigir(!s.Nome.isEmpty() && s.Nome.size() <= 30, QStringLiteral("O nome da seguradora tem de 1 a 30 caracteres."));
    s.Apolice = apolice.trimmed();
    Exigir(s.Apolice.size() <= 20, QStringLiteral("O número da apólice tem no máximo 20 caracteres."));
    return s;
}
QString ConferirAverbacao(const QString& numero) {
    Exigir(!numero.trimmed().isEmpty() && numero.trimmed().size() <= 40, QStringLiteral("A averbação tem de 1 a 40 caracteres."));
    return numero.trimmed();
}
}  // namespace

int AdicionarSeguradora(TConexao& c, int codigo, const QString& responsavel, const QString& cnpj, const QString& nome,
                        const QString& apolice) {
    const TSeguradoraMDFe s = ConferirSeguradora(responsavel, cnpj, nome, apolice);
    ExigirAberto(c, codigo);
    TConsulta g(c, QStringLiteral("select GEN_ID(GEN_MDFE_SEGURADORA_ID, 1) from RDB$DATABASE"));
    g.Abrir();
    const int novo = g.Campo(0).ComoInteiro();
    Executar(c, QStringLiteral("insert into MDFE_SEGURADORA (CODIGO, FK_MDFE, RESPONSAVEL, NOME, CNPJ, APOLICE, VALOR_SEGURADO) "
                               "select :K, CODIGO, :R, :N, :D, :A, VALOR_CARGA from MDFE_MASTER where CODIGO = :C"),
             [&](TConsulta& q) {
                 q.Param("K").ComoInteiro(novo);
                 q.Param("R").ComoTexto(s.Responsavel);
                 q.Param("N").ComoTexto(s.Nome);
                 q.Param("D").ComoTexto(s.Cnpj);
                 q.Param("A").ComoTexto(s.Apolice);
                 q.Param("C").ComoInteiro(codigo);
             });
    return novo;
}

void AlterarSeguradora(TConexao& c, int codigo, int seguradora, const QString& responsavel, const QString& cnpj, const QString& nome,
                       const QString& apolice) {
    const TSeguradoraMDFe s = ConferirSeguradora(responsavel, cnpj, nome, apolice);
    ExigirAberto(c, codigo);
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta u(c, QStringLiteral("update MDFE_SEGURADORA set RESPONSAVEL = :R, NOME = :N, CNPJ = :D, APOLICE = :A "
                                      "where CODIGO = :S and FK_MDFE = :C"), &tr);
        u.Param("R").ComoTexto(s.Responsavel);
        u.Param("N").ComoTexto(s.Nome);
        u.Param("D").ComoTexto(s.Cnpj);
        u.Param("A").ComoTexto(s.Apolice);
        u.Param("S").ComoInteiro(seguradora);
        u.Param("C").ComoInteiro(codigo);
        u.Executar();
        Exigir(u.RegistrosAfetados() == 1, QStringLiteral("A seguradora não é deste manifesto."));
    });
}

int AdicionarAverbacao(TConexao& c, int codigo, int seguradora, const QString& numero) {
    const QString averbacao = ConferirAverbacao(numero);
    ExigirAberto(c, codigo);
    int nova = 0;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        // The insurer held until the endorsement is in: another computer removing it meanwhile waits, or is told.
        TConsulta s(c, QStringLiteral("select CODIGO from MDFE_SEGURADORA where CODIGO = :S and FK_MDFE = :C with lock"), &tr);
        s.Param("S").ComoInteiro(seguradora);
        s.Param("C").ComoInteiro(codigo);
        s.Abrir();
        Exigir(!s.Vazia(), QStringLiteral("Escolha a seguradora da averbação."));
        TConsulta g(c, QStringLiteral("select GEN_ID(GEN_MDFE_AVERBACAO_ID, 1) from RDB$DATABASE"), &tr);
        g.Abrir();
        nova = g.Campo(0).ComoInteiro();
        TConsulta i(c, QStringLiteral("insert into MDFE_AVERBACAO (CODIGO, FK_MDFE_SEGURADORA, AVERBACAO) values (:K, :S, :A)"), &tr);
        i.Param("K").ComoInteiro(nova);
        i.Param("S").ComoInteiro(seguradora);
        i.Param("A").ComoTexto(averbacao);
        i.Executar();
    });
    return nova;
}

void AlterarAverbacao(TConexao& c, int codigo, int averbacao, const QString& numero) {
    const QString texto = ConferirAverbacao(numero);
    ExigirAberto(c, codigo);
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta u(c, QStringLiteral("update MDFE_AVERBACAO set AVERBACAO = :A where CODIGO = :K and FK_MDFE_SEGURADORA in "
                                      "(select CODIGO from MDFE_SEGURADORA where FK_MDFE = :C)"), &tr);
        u.Param("A").ComoTexto(texto);
        u.Param("K").ComoInteiro(averbacao);
        u.Param("C").ComoInteiro(codigo);
        u.Executar();
        Exigir(u.RegistrosAfetados() == 1, QStringLiteral("A averbação não é deste manifesto."));
    });
}

// The insurer and its endorsements go together, or neither.
void RemoverSeguradora(TConexao& c, int codigo, int seguradora) {
    ExigirAberto(c, codigo);
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        for (const char* sql : {"delete from MDFE_AVERBACAO where FK_MDFE_SEGURADORA = (select CODIGO from MDFE_SEGURADORA "
                                "where CODIGO = :S and FK_MDFE = :C)",
                                "delete from MDFE_SEGURADORA where CODIGO = :S and FK_MDFE = :C"}) {
            TConsulta d(c, QString::fromLatin1(sql), &tr);
            d.Param("S").ComoInteiro(seguradora);
            d.Param("C").ComoInteiro(codigo);
            d.Executar();
        }
    });
}

void RemoverAverbacao(TConexao& c, int codigo, int averbacao) {
    ExigirAberto(c, codigo);
    Executar(c, QStringLiteral("delete from MDFE_AVERBACAO where CODIGO = :A and FK_MDFE_SEGURADORA in "
                               "(select CODIGO from MDFE_SEGURADORA where FK_MDFE = :C)"),
             [&](TConsulta& q) {
                 q.Param("A").ComoInteiro(averbacao);
                 q.Param("C").ComoInteiro(codigo);
             });
}

std::vector<TComplementoMDFe> Complementos(TConexao& c, int codigo) {
    struct TFonte {
        TTipoComplemento tipo;
        const char* sql;
    };
    static const TFonte fontes[] = {
        {TTipoComplemento::CIOT, "select CODIGO, 'CIOT ' || CIOT || ' - ' || coalesce(CNPJCPF, '') from MDFE_CIOT where FK_MDFE_MASTER = :C"},
        {TTipoComplemento::Lacre, "select CODIGO, 'Lacre ' || N_LACRE from MDFE_LACRES where FK_MDFE_MASTER = :C"},
        {TTipoComplemento::ValePedagio, "select CODIGO, 'Vale-pedágio ' || CNPJ_FORN || ' - R$ ' || V_VALE_PED from MDFE_VALE_PEDAGIO "
                                        "where FK_MDFE_MASTER = :C"},
        {TTipoComplemento::Pagamento, "select CODIGO, 'Pagamento ' || coalesce(X_NOME, '') || ' - R$ ' || coalesce(V_CONTRATO, 0) from "
                                      "MDFE_PAGTO where FK_MDFE_MASTER = :C"},
        {TTipoComplemento::Lotacao, "select FK_MDFE_MASTER, 'Lotação: CEP ' || ORIG_CEP || ' a ' || DEST_CEP from MDFE_LOTACAO "
                                    "where FK_MDFE_MASTER = :C"},
    };
    std::vector<TComplementoMDFe> r;
    for (const TFonte& f : fontes) {
        TConsulta q(c, QString::fromUtf8(f.sql) + QStringLiteral(" order by 1"));
        q.Param("C").ComoInteiro(codigo);
        q.Abrir();
        for (; !q.Eof(); q.Proximo()) r.push_back({f.tipo, q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto()});
    }
    return r;
}

void RemoverComplemento(TConexao& c, int codigo, const TComplementoMDFe& k) {
    ExigirAberto(c, codigo);
    if (k.Tipo == TTipoComplemento::Pagamento) {
        RemoverPagamento(c, k.Codigo);
        return;
    }
    const char* sql = k.Tipo == TTipoComplemento::CIOT          ? "delete from MDFE_CIOT where CODIGO = :K and FK_MDFE_MASTER = :C"
                      : k.Tipo == TTipoComplemento::Lacre       ? "delete from MDFE_LACRES where CODIGO = :K and FK_MDFE_MASTER = :C"
                      : k.Tipo == TTipoComplemento::ValePedagio ? "delete from MDFE_VALE_PEDAGIO where CODIGO = :K and FK_MDFE_MASTER = :C"
                                                                : "delete from MDFE_LOTACAO where FK_MDFE_MASTER = :K and FK_MDFE_MASTER = :C";
    Executar(c, QString::fromLatin1(sql), [&](TConsulta& q) {
        q.Param("K").ComoInteiro(k.Codigo);
        q.Param("C").ComoInteiro(codigo);
    });
}
}  // namespace EditorMDFe
