#pragma once
// The company look-up by CNPJ on the public company-registry service (the
// federal tax authority's open data as JSON), the reading of its answer with
// the texts a user sees for each failure, and two small JSON readers.
#include <QJsonValue>
#include <QString>

// The company data of one answer, texts as the service sends them.
struct TPessoa {
    QString razao, fantasia, logradouro, numero, bairro, municipio, uf, cep, email, complemento, situacao, tipo, porte,
        cnae, ibge, telefone, socioAdministrador;
    void Clear() { *this = TPessoa(); }
};

// The text at `caminho` (names joined by points, array indexes in brackets:
// "qsa[0].nome_socio") of `valor`: a string's text, a number's textual form;
// `padrao` when nothing is there or it is null. A value that is not text (an
// object, an array) raises.
QString LerTextoJSON(const QJsonValue& valor, const QString& caminho, const QString& padrao = {});
// The same, but the path must exist: a missing one raises.
QString TextoJSON(const QJsonValue& valor, const QString& caminho);

// Reads an answer of the service into `pessoa`; the user's message of a
// failure, empty on success.
QString InterpretarRespostaCNPJ(int status, const QByteArray& corpo, TPessoa& pessoa);

// The service's base address: Servicos.ini of the program folder, [Consultas]
// BaseCNPJ (the public service when unset). Only https, or http on the
// computer itself (127.0.0.1), is asked.
QString BaseDaConsultaCnpj();

// Asks the service for the CNPJ (its 14 letters and digits: every other
// character is dropped before it goes into the address) and fills `pessoa`;
// raises with the message of InterpretarRespostaCNPJ, or with the network's
// failure.
void BuscaCNPJ(const QString& cnpj, TPessoa& pessoa);
