#include "boletos/remessa/RemessaBoleto.h"

#include "boletos/ConfigCobranca.h"
#include "boletos/RegrasBoleto.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace {
const QString kBoleto = QStringLiteral("Boleto");

QString Digitos(const QString& t) {
    QString d;
    for (QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    return d;
}

void Executar(TDados& d, const QString& sql, const QVariantMap& params) {
    TConsulta q(d.Conexao, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.Param(it.key()) = it.value();
    q.Executar();
}

TRemessa LerLinha(TConsulta& q) {
    TRemessa r;
    r.Id = q.Campo(0).ComoInteiro();
    r.Uuid = q.Campo(1).ComoTexto().trimmed();
    r.Banco = q.Campo(2).ComoInteiro();
    r.LocalArquivo = q.Campo(3).ComoTexto().trimmed();
    r.Data = q.Campo(4).ComoDataHora();
    r.Geracao = q.Campo(5).ComoDataHora();
    r.ProcessadaBanco = q.Campo(6).ComoDataHora();
    r.Cancelada = q.Campo(7).ComoTexto().trimmed() == QLatin1String("S");
    return r;
}
const QString kColunas = QStringLiteral("ID_CBR_REMESSA, ID_CBR_REMESSA_UUID, IDBANCO, LOCAL_ARQUIVO, DATA, DATA_GERACAO, "
                                        "DATA_PROC_BANCO, CANCELADA");
}  // namespace

TRemessa CriarRemessa(TDados& d) {
    TConfigCobranca c;
    if (!LerConfigCobranca(d, c))
        throw Excecao(QString::fromUtf8("Erro, não foi localizado registro de configuração para gerar a remessa, favor conferir!"));
    TRemessa r;
    r.Uuid = QUuid::createUuid().toString(QUuid::WithBraces);
    r.Data = Relogio::Agora();
    r.Banco = c.CodBanco;
    d.GravarAtomico(QStringLiteral("nova remessa de boletos"), [&] {
        r.Id = static_cast<int>(d.ProximoCodigoGerador(QStringLiteral("CBR_REMESSA"), QStringLiteral("ID_CBR_REMESSA"),
                                                       QStringLiteral("GEN_CBR_REMESSA_ID")));
        if (r.Id < 1) throw Excecao(QString::fromUtf8("Erro na geração do identificador das Remessas!"));
        TConsulta q(d.Conexao, QStringLiteral(
            "INSERT INTO CBR_REMESSA (ID_EMPRESA, ID_CBR_REMESSA, DATA, IDBANCO, AGENCIA, AGENCIA_DIGITO, CONTA, CONTA_DIGITO, "
            "CODIGO_CEDENTE, CONVENIO, MODALIDADE, LOCAL_DE_PAGAMENTO, MENSAGEM, INSTRUCAO1, INSTRUCAO2, PERCENTUAL_JUROS, "
            "PERCENTUAL_MULTA, CARTEIRA, ID_CBR_REMESSA_UUID, CANCELADA) VALUES (:E, :ID, :DATA, :BANCO, :AG, :AGD, :CONTA, "
            ":CONTAD, :CED, :CONV, :MOD, :LOCAL, '', :I1, :I2, :JUROS, :MULTA, :CART, :UUID, 'N')"));
        q.Param(QStringLiteral("JUROS")) = QVariant::fromValue(c.PercJurosMes);
        q.Param(QStringLiteral("MULTA")) = QVariant::fromValue(c.PercMulta);
        q.Param(QStringLiteral("E")) = d.idEmpresa;
        q.Param(QStringLiteral("ID")) = r.Id;
        q.Param(QStringLiteral("DATA")) = r.Data;
        q.Param(QStringLiteral("BANCO")) = c.CodBanco;
        q.Param(QStringLiteral("AG")) = c.Conta.Agencia.left(15);
        q.Param(QStringLiteral("AGD")) = c.Conta.AgenciaDigito.left(3);
        q.Param(QStringLiteral("CONTA")) = c.Conta.Conta.left(20);
        q.Param(QStringLiteral("CONTAD")) = c.Conta.ContaDigito.left(3);
        q.Param(QStringLiteral("CED")) = c.Conta.CodigoCedente.left(10);
        q.Param(QStringLiteral("CONV")) = c.Conta.Convenio.left(10);
        q.Param(QStringLiteral("MOD")) = c.Conta.Modalidade.left(2);
        q.Param(QStringLiteral("LOCAL")) = c.LocalPagamento.left(200);
        q.Param(QStringLiteral("I1")) = c.Instrucao1.left(200);
        q.Param(QStringLiteral("I2")) = c.Instrucao2.left(200);
        q.Param(QStringLiteral("CART")) = c.Conta.Carteira.left(10);
        q.Param(QStringLiteral("UUID")) = r.Uuid;
        q.Executar();
    });
    return r;
}

TRemessa LerRemessa(TDados& d, int id) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT ") + kColunas +
                               QStringLiteral(" FROM CBR_REMESSA WHERE ID_EMPRESA = :E AND ID_CBR_REMESSA = :ID"));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Param(QStringLiteral("ID")) = id;
    q.Abrir();
    if (q.Vazia()) throw Excecao(QString::fromUtf8("A remessa %1 não existe mais. Atualize a lista.").arg(id));
    return LerLinha(q);
}

QList<TRemessa> ListarRemessas(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT ") + kColunas +
                               QStringLiteral(" FROM CBR_REMESSA WHERE ID_EMPRESA = :E AND CANCELADA = 'N' ORDER BY DATA DESC, "
                                              "ID_CBR_REMESSA DESC"));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Abrir();
    QList<TRemessa> r;
    for (; !q.Eof(); q.Proximo()) r << LerLinha(q);
    return r;
}

int IncluirTitulosNaRemessa(TDados& d, const QString& uuid) {
    int marcados = 0;
    d.GravarAtomico(QStringLiteral("titulos na remessa"), [&] {
        TConsulta q(d.Conexao, QStringLiteral(
            "UPDATE CRECEBER SET ID_CBR_REMESSA_UUID = :U WHERE FKEMPRESA = :E AND TIPO = 'B' AND SITUACAO = 'A' "
            "AND ID_CBR_REMESSA_UUID IS NULL AND (COALESCE(REMESSA, 'N') = 'N' OR REMESSA_REENVIAR = 'S')"));
        q.Param(QStringLiteral("U")) = uuid;
        q.Param(QStringLiteral("E")) = d.idEmpresa;
        q.Executar();
        marcados = q.RegistrosAfetados();
    });
    return marcados;
}

QList<int> TitulosDaRemessa(TDados& d, const QString& uuid) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO FROM CRECEBER WHERE ID_CBR_REMESSA_UUID = :U AND TIPO = 'B' ORDER BY CODIGO"));
    q.Param(QStringLiteral("U")) = uuid;
    q.Abrir();
    QList<int> r;
    for (; !q.Eof(); q.Proximo()) r << q.Campo(0).ComoInteiro();
    return r;
}

QList<TTituloNaAbertura> FotoDaRemessa(TDados& d, const QString& uuid) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, REMESSA, REMESSA_REENVIAR FROM CRECEBER WHERE ID_CBR_REMESSA_UUID = :U"));
    q.Param(QStringLiteral("U")) = uuid;
    q.Abrir();
    QList<TTituloNaAbertura> foto;
    for (; !q.Eof(); q.Proximo())
        foto << TTituloNaAbertura{q.Campo(0).ComoInteiro(), q.Campo(1).Valor(), q.Campo(2).Valor()};
    LogInfo(kBoleto, QStringLiteral("remessa aberta para alterar"), QStringLiteral("%1 titulo(s) na abertura").arg(foto.size()));
    return foto;
}

void SoltarTituloDaRemessa(TDados& d, const QString& uuid, int titulo) {
    d.GravarAtomico(QStringLiteral("titulo fora da remessa"), [&] {
        Executar(d, QStringLiteral("UPDATE CRECEBER SET ID_CBR_REMESSA_UUID = NULL WHERE CODIGO = :T AND ID_CBR_REMESSA_UUID = :U"),
                 {{QStringLiteral("T"), titulo}, {QStringLiteral("U"), uuid}});
    });
}

void LimparRemessa(TDados& d, const QString& uuid) {
    d.GravarAtomico(QStringLiteral("remessa limpa"), [&] {
        Executar(d, QStringLiteral("UPDATE CRECEBER SET ID_CBR_REMESSA_UUID = NULL, REMESSA = 'N', REMESSA_REENVIAR = 'S' "
                                   "WHERE ID_CBR_REMESSA_UUID = :U AND TIPO = 'B'"),
                 {{QStringLiteral("U"), uuid}});
    });
}

void DesfazerTitulosDaRemessa(TDados& d, const QString& uuid, const QList<TTituloNaAbertura>& foto) {
    if (uuid.isEmpty()) return;
    LogPasso(kBoleto, QStringLiteral("remessa cancelada: desfazendo os titulos"), uuid);
    int soltos = 0, devolvidos = 0;
    try {
        d.GravarAtomico(QStringLiteral("remessa desfeita"), [&] {
            soltos = devolvidos = 0;
            TConsulta q(d.Conexao, QStringLiteral("UPDATE CRECEBER SET ID_CBR_REMESSA_UUID = NULL WHERE ID_CBR_REMESSA_UUID = :U"));
            q.Param(QStringLiteral("U")) = uuid;
            q.Executar();
            soltos = q.RegistrosAfetados();
            for (const TTituloNaAbertura& t : foto) {
                TConsulta v(d.Conexao, QStringLiteral("UPDATE CRECEBER SET ID_CBR_REMESSA_UUID = :U, REMESSA = :R, "
                                                      "REMESSA_REENVIAR = :RE WHERE CODIGO = :T AND ID_CBR_REMESSA_UUID IS NULL"));
                v.Param(QStringLiteral("U")) = uuid;
                v.Param(QStringLiteral("R")) = t.Remessa;
                v.Param(QStringLiteral("RE")) = t.Reenviar;
                v.Param(QStringLiteral("T")) = t.Codigo;
                v.Executar();
                devolvidos += v.RegistrosAfetados();
            }
        });
    } catch (const std::exception& e) {
        LogErro(kBoleto, QStringLiteral("remessa cancelada: desfazer os titulos"), MensagemDaExcecao(e));
        throw Excecao(QString::fromUtf8("Não foi possível devolver os títulos ao estado de antes desta remessa. Abra a remessa de "
                                        "novo pela lista para conferir.\r\n") +
                      MensagemDaExcecao(e));
    }
    LogInfo(kBoleto, QStringLiteral("remessa cancelada: titulos desfeitos"),
            QStringLiteral("%1 solto(s), %2 devolvido(s) a remessa de %3 na abertura").arg(soltos).arg(devolvidos).arg(foto.size()));
}

// ---------------------------------------------------------------- the file

namespace {
struct TLinhaDaRemessa {
    boleto::TTituloRemessa Titulo;
    QString Razao;
};

void RefazerTitulosDaRemessa(TDados& d, int id, const QString& uuid, TRemessa& r) {
    Executar(d, QStringLiteral("DELETE FROM CBR_REMESSA_TITULOS WHERE ID_EMPRESA = :E AND ID_CBR_REMESSA = :ID"),
             {{QStringLiteral("E"), d.idEmpresa}, {QStringLiteral("ID"), id}});
    TConsulta q(d.Conexao, QStringLiteral(
        "SELECT C.CODIGO, C.FKEMPRESA, C.NBOLETO, C.DATA, C.DTVENCIMENTO, C.VALOR, P.RAZAO, P.CNPJ, P.ENDERECO, P.NUMERO, "
        "P.BAIRRO, P.MUNICIPIO, P.UF, P.CEP, C.DATA_RECEBIMENTO, C.CANCELAMENTO_LOJA, C.PAGAMENTO_LOJA, C.ALTERACAO_LOJA "
        "FROM CRECEBER C LEFT JOIN PESSOA P ON P.CODIGO = C.FKCLIENTE WHERE C.ID_CBR_REMESSA_UUID = :U AND C.TIPO = 'B' "
        "ORDER BY C.CODIGO"));
    q.Param(QStringLiteral("U")) = uuid;
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) {
        const int codigo = q.Campo(0).ComoInteiro();
        TConsulta ins(d.Conexao, QStringLiteral(
            "INSERT INTO CBR_REMESSA_TITULOS (ID_EMPRESA, ID_CBR_REMESSA, ID_CBR_TITULOS, NBOLETO, DT_EMISSAO, DT_VENCIMENTO, "
            "VALOR, CLI_RAZAOSOCIAL, CLI_CNPJCPF, CLI_ENDERECO, CLI_ENDNUMERO, CLI_ENDBAIRRO, CLI_ENDCIDADE, CLI_ENDUF, "
            "CLI_ENDCEP, DT_PAGAMENTO, CANCELAMENTO_LOJA, PAGAMENTO_LOJA, ALTERACAO_LOJA) VALUES (:E, :ID, :T, :NB, :EM, :VE, "
            ":VALOR, :RAZAO, :DOC, :END, :NUM, :BAIRRO, :CIDADE, :UF, :CEP, :PAG, :CL, :PL, :AL)"));
        ins.Param(QStringLiteral("E")) = q.Campo(1).Valor();
        ins.Param(QStringLiteral("ID")) = id;
        ins.Param(QStringLiteral("T")) = codigo;
        ins.Param(QStringLiteral("NB")) = q.Campo(2).Valor();
        ins.Param(QStringLiteral("EM")) = q.Campo(3).Valor();
        ins.Param(QStringLiteral("VE")) = q.Campo(4).Valor();
        ins.Param(QStringLiteral("VALOR")) = QVariant::fromValue(ValorDoBoleto(d, codigo, q.Campo(5).ComoDecimal()).Arredondado(2));
        ins.Param(QStringLiteral("RAZAO")) = q.Campo(6).ComoTexto().trimmed().left(100);
        ins.Param(QStringLiteral("DOC")) = Digitos(q.Campo(7).ComoTexto()).left(15);
        ins.Param(QStringLiteral("END")) = q.Campo(8).ComoTexto().trimmed().left(100);
        ins.Param(QStringLiteral("NUM")) = q.Campo(9).ComoTexto().trimmed().left(20);
        ins.Param(QStringLiteral("BAIRRO")) = q.Campo(10).ComoTexto().trimmed().left(100);
        ins.Param(QStringLiteral("CIDADE")) = q.Campo(11).ComoTexto().trimmed().left(100);
        ins.Param(QStringLiteral("UF")) = q.Campo(12).ComoTexto().trimmed().left(2);
        ins.Param(QStringLiteral("CEP")) = Digitos(q.Campo(13).ComoTexto()).left(8);
        ins.Param(QStringLiteral("PAG")) = q.Campo(14).Valor();
        ins.Param(QStringLiteral("CL")) = q.Campo(15).Valor();
        ins.Param(QStringLiteral("PL")) = q.Campo(16).Valor();
        ins.Param(QStringLiteral("AL")) = q.Campo(17).Valor();
        ins.Executar();
    }
    Q_UNUSED(r);
}

QList<TLinhaDaRemessa> CarregarTitulos(TDados& d, int id, const TRemessa& r, const QString& carteira,
                                        const QString& especie, const QString& i1, const QString& i2) {
    TConsulta q(d.Conexao, QStringLiteral(
        "SELECT ID_CBR_TITULOS, NBOLETO, DT_EMISSAO, DT_VENCIMENTO, VALOR, CLI_RAZAOSOCIAL, CLI_CNPJCPF, CLI_ENDERECO, "
        "CLI_ENDNUMERO, CLI_ENDBAIRRO, CLI_ENDCIDADE, CLI_ENDUF, CLI_ENDCEP FROM CBR_REMESSA_TITULOS "
        "WHERE ID_EMPRESA = :E AND ID_CBR_REMESSA = :ID ORDER BY ID_CBR_TITULOS"));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Param(QStringLiteral("ID")) = id;
    q.Abrir();
    QList<TLinhaDaRemessa> linhas;
    for (; !q.Eof(); q.Proximo()) {
        TLinhaDaRemessa l;
        const int nboleto = q.Campo(1).ComoInteiro();
        if (nboleto < 1)
            throw Excecao(QString::fromUtf8("O título %1 não tem número de boleto: emita o boleto antes da remessa.")
                              .arg(q.Campo(0).ComoInteiro()));
        boleto::TTituloRemessa& t = l.Titulo;
        t.NumeroDocumento = QString::number(nboleto);
        t.NossoNumero = r.Banco == 1 ? carteira + t.NumeroDocumento : t.NumeroDocumento;
        t.SeuNumero = QString::number(q.Campo(0).ComoInteiro());
        t.EspecieDoc = especie;
        t.DataDocumento = q.Campo(2).ComoData();
        t.Vencimento = q.Campo(3).ComoData();
        t.Valor = q.Campo(4).ComoDecimal();
        t.Instrucao1 = i1;
        t.Instrucao2 = i2;
        t.Sacado.Nome = q.Campo(5).ComoTexto().trimmed();
        t.Sacado.CnpjCpf = q.Campo(6).ComoTexto().trimmed();
        t.Sacado.Logradouro = q.Campo(7).ComoTexto().trimmed();
        t.Sacado.Numero = q.Campo(8).ComoTexto().trimmed();
        t.Sacado.Bairro = q.Campo(9).ComoTexto().trimmed();
        t.Sacado.Cidade = q.Campo(10).ComoTexto().trimmed();
        t.Sacado.UF = q.Campo(11).ComoTexto().trimmed();
        t.Sacado.Cep = q.Campo(12).ComoTexto().trimmed();
        const QString doc = Digitos(t.Sacado.CnpjCpf);
        if (doc.size() != 11 && doc.size() != 14)
            throw Excecao(QStringLiteral("Erro com CPF/CNPJ Cliente: \r\n") + t.Sacado.CnpjCpf + QStringLiteral(" | ") + t.Sacado.Nome);
        l.Razao = t.Sacado.Nome;
        linhas << l;
    }
    return linhas;
}

struct TArquivoTemporario {
    QString final_, temporario;
    bool renomeado = false;
    ~TArquivoTemporario() {
        if (!temporario.isEmpty()) QFile::remove(temporario);
    }
};
}  // namespace

QString GerarArquivoRemessa(TDados& d, int id) {
    const TRemessa antes = LerRemessa(d, id);
    if (!antes.LocalArquivo.isEmpty()) throw Excecao(QString::fromUtf8("Arquivo de Remessa já foi gerado!") + antes.LocalArquivo);
    // Refused whole, before the batch is locked, with the reason unwrapped.
    const TConfigCobranca atual = ConfigurarBoleto(d);
    if (atual.Layout == boleto::TLayoutCnab::Cnab400 && !boleto::Remessa400DoBanco(atual.Conta.Banco))
        throw Excecao(boleto::MensagemSemRemessa400(atual.Conta.Banco));
    QString caminho;
    TArquivoTemporario arquivo;
    try {
        d.GravarAtomico(QStringLiteral("arquivo da remessa %1").arg(id), [&] {
            // The batch stays locked to this computer until its file is stamped:
            // a second one waits and then finds the file already generated.
            TConsulta trava(d.Conexao, QStringLiteral("SELECT ") + kColunas +
                                           QStringLiteral(" FROM CBR_REMESSA WHERE ID_EMPRESA = :E AND ID_CBR_REMESSA = :ID WITH LOCK"));
            trava.Param(QStringLiteral("E")) = d.idEmpresa;
            trava.Param(QStringLiteral("ID")) = id;
            trava.Abrir();
            if (trava.Vazia()) throw Excecao(QString::fromUtf8("A remessa %1 não existe mais. Atualize a lista.").arg(id));
            TRemessa r = LerLinha(trava);
            if (!r.LocalArquivo.isEmpty()) throw Excecao(QString::fromUtf8("Arquivo de Remessa já foi gerado!") + r.LocalArquivo);
            TConsulta cab(d.Conexao, QStringLiteral("SELECT CARTEIRA, INSTRUCAO1, INSTRUCAO2, DATA FROM CBR_REMESSA "
                                                    "WHERE ID_EMPRESA = :E AND ID_CBR_REMESSA = :ID"));
            cab.Param(QStringLiteral("E")) = d.idEmpresa;
            cab.Param(QStringLiteral("ID")) = id;
            cab.Abrir();
            const QString carteira = cab.Campo(0).ComoTexto().trimmed();
            const QString i1 = regras_boleto::CodigoDeInstrucao(cab.Campo(1).ComoTexto());
            const QString i2 = r.Banco == 33 ? QStringLiteral("2") : regras_boleto::CodigoDeInstrucao(cab.Campo(2).ComoTexto());
            RefazerTitulosDaRemessa(d, id, r.Uuid, r);
            const TConfigCobranca config = ConfigurarBoleto(d);
            QList<TLinhaDaRemessa> linhas = CarregarTitulos(d, id, r, carteira, config.EspecieDoc, i1, i2);
            if (linhas.isEmpty())
                throw Excecao(QString::fromUtf8("Não foram encontrados Títulos para Geração da Remessa, favor verificar!"));
            if (r.Banco != config.Conta.Banco)
                throw Excecao(QString::fromUtf8("Banco gerado nesta remessa difere da configuração selecionada!"));
            try {
                QList<boleto::TTituloRemessa> titulos;
                for (const TLinhaDaRemessa& l : linhas) {
                    titulos << l.Titulo;
                    titulos.last().PercMulta = config.PercMulta;
                    titulos.last().PercJurosMes = config.PercJurosMes;
                    titulos.last().DiasProtesto = config.DiasProtesto;
                }
                const QDateTime agora = Relogio::Agora();
                const QByteArray bytes = boleto::EscreverRemessa(config.Layout, config.Cedente(), id, agora, titulos);
                caminho = QDir(config.DirEnvia).filePath(boleto::NomeDaRemessa(r.Banco, id));
                arquivo.final_ = caminho;
                arquivo.temporario = caminho + QStringLiteral(".tmp");
                QFile f(arquivo.temporario);
                if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
                    throw Excecao(QString::fromUtf8("Não foi possível gravar o arquivo %1: %2").arg(arquivo.temporario, f.errorString()));
                f.close();
                Executar(d, QStringLiteral("UPDATE CBR_REMESSA SET DATA_GERACAO = :T, LOCAL_ARQUIVO = :F, ARQUIVO = :A "
                                           "WHERE ID_EMPRESA = :E AND ID_CBR_REMESSA = :ID"),
                         {{QStringLiteral("T"), agora}, {QStringLiteral("F"), caminho}, {QStringLiteral("A"), QString::fromLatin1(bytes)},
                          {QStringLiteral("E"), d.idEmpresa}, {QStringLiteral("ID"), id}});
                Executar(d, QStringLiteral("UPDATE CRECEBER SET REMESSA = 'S', REMESSA_REENVIAR = 'N', REMESSA_DATA = :D, "
                                           "REMESSA_ARQUIVO = :F WHERE ID_CBR_REMESSA_UUID = :U AND TIPO = 'B'"),
                         {{QStringLiteral("D"), agora.date()}, {QStringLiteral("F"), caminho}, {QStringLiteral("U"), r.Uuid}});
                // The file takes its name last: should the commit fail, it goes.
                QFile::remove(caminho);
                if (!QFile::rename(arquivo.temporario, caminho))
                    throw Excecao(QString::fromUtf8("Não foi possível dar o nome %1 ao arquivo.").arg(caminho));
                arquivo.temporario.clear();
                arquivo.renomeado = true;
            } catch (const std::exception& e) {
                throw Excecao(QStringLiteral("Ocorreu erro ao gerar a Remessa!\r\n") + MensagemDaExcecao(e));
            }
        });
    } catch (const std::exception& e) {
        if (arquivo.renomeado) QFile::remove(arquivo.final_);
        throw Excecao(QString::fromUtf8("Ocorreu erro na geraçao do arquivo da remessa:\r\n\r\n") + MensagemDaExcecao(e));
    }
    LogInfo(kBoleto, QStringLiteral("remessa gerada"), QStringLiteral("remessa %1: %2").arg(id).arg(caminho));
    return caminho;
}

void CancelarRemessa(TDados& d, int id) {
    const TRemessa r = LerRemessa(d, id);
    try {
        d.GravarAtomico(QStringLiteral("remessa cancelada"), [&] {
            Executar(d, QStringLiteral("UPDATE CRECEBER SET ID_CBR_REMESSA_UUID = NULL WHERE ID_CBR_REMESSA_UUID = :U"),
                     {{QStringLiteral("U"), r.Uuid}});
            Executar(d, QStringLiteral("UPDATE CBR_REMESSA SET CANCELADA = 'S' WHERE ID_EMPRESA = :E AND ID_CBR_REMESSA = :ID"),
                     {{QStringLiteral("E"), d.idEmpresa}, {QStringLiteral("ID"), id}});
        });
    } catch (const std::exception& e) {
        throw Excecao(QString::fromUtf8("Ocorreu erro ao tentar cancelar a Remessa.\r\n\r\n") + MensagemDaExcecao(e));
    }
}

void MarcarRemessaProcessada(TDados& d, int id) {
    d.GravarAtomico(QStringLiteral("remessa processada"), [&] {
        Executar(d, QStringLiteral("UPDATE CBR_REMESSA SET DATA_PROC_BANCO = :T WHERE ID_EMPRESA = :E AND ID_CBR_REMESSA = :ID"),
                 {{QStringLiteral("T"), Relogio::Agora()}, {QStringLiteral("E"), d.idEmpresa}, {QStringLiteral("ID"), id}});
    });
}
