import { describe, expect, it } from 'vitest';
import { isEmailAddress, isSignupCode, validateSignup } from './signupRules';

describe('sign-up rules', () => {
  it.each([
    ['ann@example.io', true],
    ["o'brien+tag@mail.example.com", true],
    ['a_b-c@x1.co', true],
    ['.ann@example.io', false],
    ['an..n@example.io', false],
    ['ann@example.i', false],
    ['ann.@example.io', false],
    ['ann@-example.io', false],
    ['ann@example.i0', false],
    ['annexample.io', false],
    ['ann@localhost', false],
  ])('e-mail %j valid: %s', (address, valid) => {
    expect(isEmailAddress(address)).toBe(valid);
  });

  it.each([
    ['012345', true],
    ['12345', false],
    ['1234567', false],
    ['12a456', false],
    [' 12345', false],
    ['١٢٣٤٥٦', false],
  ])('code %j accepted: %s', (code, accepted) => {
    expect(isSignupCode(code)).toBe(accepted);
  });

  it('accepts a password of exactly eight characters', () => {
    const errors = validateSignup({
      name: 'Ann',
      email: 'a@b.co',
      password: '12345678',
      confirm_password: '12345678',
    });
    expect(errors).toEqual({});
  });

  it('reports every failing rule together, the mismatch on the confirm field', () => {
    expect(validateSignup({ name: '', email: 'x', password: '1234567', confirm_password: 'other' })).toEqual({
      name: 'signup.validation.nameRequired',
      email: 'signup.validation.email',
      password: 'signup.validation.passwordMin',
      confirm_password: 'signup.validation.passwordsNoMatch',
    });
    expect(
      validateSignup({ name: 'A', email: 'a@b.co', password: '12345678', confirm_password: '' })
        .confirm_password,
    ).toBe('signup.validation.confirmRequired');
  });
});
