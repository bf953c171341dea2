/*
 * Loads the current company's CBR_CONFIG row, joined with EMPRESA, for the boleto operations.
 * LerConfigCobranca copies the columns and fills in defaults; ConfigurarBoleto calls it and raises
 * an Excecao when the result cannot be charged with. Cedente reshapes an already loaded
 * configuration, so it needs one of those two to have run first. RegistroOnlineAtivo makes its own
 * one-column query, and ValorDoBoleto reads no configuration.
 */
#include "boletos/ConfigCobranca.h"

#include "core/data/Dados.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "registers/Titulos.h"

#include <QDir>

namespace {
const Decimal kMeioCentavo(5, 3);

// Strips punctuation from a document number: "12.345.678/0001-95" becomes the 14 characters
// "12345678000195". PessoaJuridica relies on this, since it tells a company from a person by
// length alone. Letters stay; the limit of 128 drops accented letters and non-ASCII digits.
QString SoLetrasEDigitos(const QString& t) {
    QString r;
    for (QChar c : t)
        if (c.isLetterOrNumber() && c.unicode() < 128) r += c;
    return r;
}
}  // namespace

// NomeBanco keeps its default when the number has no known bank, as with the 0 LerConfigCobranca
// stores for an unknown type.
boleto::TCedenteCnab TConfigCobranca::Cedente() const {
    boleto::TCedenteCnab c;
    c.Banco = Conta.Banco;
    if (const boleto::TBancoConhecido* b = boleto::BancoPorNumero(Conta.Banco)) c.NomeBanco = b->Nome;
    c.Nome = RazaoSocial;
    c.CnpjCpf = CnpjCpf;
    c.Agencia = Conta.Agencia;
    c.AgenciaDigito = Conta.AgenciaDigito;
    c.Conta = Conta.Conta;
    c.ContaDigito = Conta.ContaDigito;
    c.Convenio = Conta.Convenio;
    c.CodigoCedente = Conta.CodigoCedente;
    c.Carteira = Conta.Carteira;
    c.Modalidade = Conta.Modalidade;
    return c;
}

bool LerConfigCobranca(TDados& d, TConfigCobranca& c) {
    // Fields are read below by position, so a column added in the middle of this list shifts each
    // index after it. The LEFT JOIN still returns the row when the company is not in EMPRESA.
    TConsulta q(d.Conexao, QStringLiteral(
        "SELECT C.TIPOCOBRANCA, C.CODBANCO, C.CNAB, C.AGENCIA, C.AGENCIAD, C.CONTA, C.CONTADIG, C.CODCEDENTE, C.CONVENIO, "
        "C.MODALIDADE, C.CARTEIRA, C.ESPECIEDOC, C.COBACEITE, C.LOCALPAGTO, C.INSTRUCAO1, C.INSTRUCAO2, C.NUMERO_BOLETO, "
        "C.DIRENVIA, C.DIRRECEBE, C.FORMA_REGISTRO, C.WS_AMBIENTE, C.WS_VERSAO_DF, C.PIX_INDICADOR, C.LAYOUT_IMPRESSAO, "
        "E.RAZAO, E.CNPJ, TRIM(COALESCE(E.ENDERECO, '')) || ', ' || TRIM(COALESCE(E.NUMERO, '')), E.COMPLEMENTO, E.BAIRRO, "
        "E.CIDADE, E.UF, E.CEP, E.FONE, COALESCE(C.PERC_MULTA, 0), COALESCE(C.PERC_JUROS_MES, 0), COALESCE(C.DIAS_PROTESTO, 0), C.COBMOEDA "
        "FROM CBR_CONFIG C LEFT JOIN EMPRESA E ON E.CODIGO = C.ID_EMPRESA "
        "WHERE C.ID_EMPRESA = :E"));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Abrir();
    // Leaves before the first assignment, so without a row `c` is exactly as the caller passed it.
    if (q.Vazia()) return false;
    const auto t = [&](int i) { return q.Campo(i).ComoTexto().trimmed(); };
    c.Empresa = d.idEmpresa;
    c.TipoCobranca = t(0);
    c.CodBanco = q.Campo(1).ComoInteiro();
    // Any text other than "CNAB 400", empty included, means CNAB 240.
    c.Layout = t(2) == QLatin1String("CNAB 400") ? boleto::TLayoutCnab::Cnab400 : boleto::TLayoutCnab::Cnab240;
    const boleto::TBancoConhecido* banco = boleto::BancoPorTipo(c.TipoCobranca);
    // The number comes from the charging type, not from CODBANCO, which is kept apart in CodBanco.
    c.Conta.Banco = banco ? banco->Numero : 0;
    c.Conta.Agencia = q.Campo(3).EhNulo() ? QString() : t(3);
    c.Conta.AgenciaDigito = t(4);
    c.Conta.Conta = t(5);
    c.Conta.ContaDigito = t(6);
    c.Conta.CodigoCedente = t(7);
    c.Conta.Convenio = t(8);
    c.Conta.Modalidade = t(9);
    c.Conta.Carteira = t(10);
    c.EspecieDoc = t(11).isEmpty() ? QStringLiteral("DM") : t(11);
    c.Aceite = t(12);
    c.LocalPagamento = t(13);
    c.Instrucao1 = t(14);
    c.Instrucao2 = t(15);
    c.NumeroBoleto = q.Campo(16).ComoInteiro();
    c.DirEnvia = t(17);
    c.DirRecebe = t(18);
    c.Online = t(19) == QLatin1String("A");
    c.Homologacao = q.Campo(20).ComoInteiro() == 1;
    c.VersaoApi = t(21);
    c.Pix = t(22) == QLatin1String("S");
    const int layout = q.Campo(23).ComoInteiro();
    c.LayoutImpressao = layout >= 0 && layout <= 10 ? layout : 0;
    c.RazaoSocial = t(24);
    c.CnpjCpf = SoLetrasEDigitos(t(25));
    c.Endereco = t(26);
    c.Complemento = t(27);
    c.Bairro = t(28);
    c.Cidade = t(29);
    c.UF = t(30);
    c.Cep = t(31);
    c.Telefone = t(32);
    c.PercMulta = q.Campo(33).ComoDecimal();
    c.PercJurosMes = q.Campo(34).ComoDecimal();
    c.DiasProtesto = q.Campo(35).ComoInteiro();
    c.Moeda = t(36);
    // Has to follow the assignments above, because it fills just the account fields that were
    // stored empty.
    if (banco && banco->Numero == 461) {
        if (c.Conta.Agencia.isEmpty()) c.Conta.Agencia = QStringLiteral("0001");
        if (c.Conta.Conta.isEmpty()) c.Conta.Conta = QStringLiteral("0");
        if (c.Conta.ContaDigito.isEmpty()) c.Conta.ContaDigito = QStringLiteral("0");
    }
    return true;
}

TConfigCobranca ConfigurarBoleto(TDados& d) {
    TConfigCobranca c;
    if (!LerConfigCobranca(d, c))
        throw Excecao(QString::fromUtf8("Configuração da cobrança não foi efetuada, favor corrigir."));
    if (!boleto::BancoPorTipo(c.TipoCobranca))
        throw Excecao(QString::fromUtf8("Instituição de cobrança \"%1\" inválida ou não suportada pela versão atual do ACBr.\r\n"
                                        "Acesse Boleto > Configuração e selecione novamente o banco.")
                          .arg(c.TipoCobranca));
    // The folders matter only when charging by file; with online registration they may be empty or
    // missing.
    if (!c.Online) {
        if (c.DirRecebe.isEmpty() || !QDir(c.DirRecebe).exists())
            throw Excecao(QString::fromUtf8("Diretório de Retorno não existe, favor verificar!\r\n\r\n") + c.DirRecebe);
        if (c.DirEnvia.isEmpty() || !QDir(c.DirEnvia).exists())
            throw Excecao(QString::fromUtf8("Diretório de Remessa não existe, favor verificar!\r\n\r\n") + c.DirEnvia);
    }
    return c;
}

bool RegistroOnlineAtivo(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT FORMA_REGISTRO FROM CBR_CONFIG WHERE ID_EMPRESA = :E"));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Abrir();
    return !q.Vazia() && q.Campo(0).ComoTexto().trimmed() == QLatin1String("A");
}

Decimal ValorDoBoleto(TDados& d, int titulo, const Decimal& valor) {
    // The abatement is a callable that may be unset; it then counts as zero and the full value is
    // charged.
    const TAbatimentoDevolucao& abatimento = AbatimentoDeDevolucaoVenda();
    const Decimal abatido = abatimento ? abatimento(d, titulo) : Decimal();
    // For a value of 100.00, an abatement of 30.00 charges 70.00. An abatement of 100.00 leaves 0,
    // which does not pass 0.005, so 100.00 is returned.
    if (abatido > kMeioCentavo && valor - abatido > kMeioCentavo) return valor - abatido;
    return valor;
}
